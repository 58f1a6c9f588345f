#include "remote/state_message.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/interface_state.h"
#include "host/project_change.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "remote/json_text.h"
#include "remote/server.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/snapshot.h"
#include "ui/live_texts.h"
#include "ui/practise_texts.h"
#include "ui/text_format.h"

namespace {

std::string DecimalText(std::int64_t value) {
  char buffer[24];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

// Writes members and elements in the order they come, with no white space, straight into one text
// that grows as needed. Every value after the first one of an object or array is preceded by a comma.
// Keys are literals.
class JsonWriter {
 public:
  explicit JsonWriter(std::size_t expectedSize) : text_(expectedSize > 4096 ? expectedSize : 4096, '\0') {}

  void BeginObject() { Bracket('{', true); }
  template <std::size_t N>
  void BeginObject(const char (&key)[N]) {
    Done(Member(key, 1));
    Bracket('{', false);
  }
  void EndObject() { Bracket('}', false); }
  template <std::size_t N>
  void BeginArray(const char (&key)[N]) {
    Done(Member(key, 1));
    Bracket('[', false);
  }
  void EndArray() { Bracket(']', false); }

  template <std::size_t N>
  void String(const char (&key)[N], const std::string& value) {
    std::string converted;
    const std::string& utf8 = JsonUtf8(value, &converted);
    char* out = Member(key, JsonEscapedRoom(utf8.size()) + 2);
    *out++ = '"';
    out = WriteJsonEscaped(utf8, out);
    *out++ = '"';
    Done(out);
  }
  template <std::size_t N>
  void Int(const char (&key)[N], std::int64_t value) {
    char* out = Member(key, 24);
    Done(std::to_chars(out, out + 24, value).ptr);
  }
  template <std::size_t N>
  void Number(const char (&key)[N], double value) {
    Done(WriteJsonNumber(value, Member(key, kJsonNumberRoom)));
  }
  template <std::size_t N>
  void Bool(const char (&key)[N], bool value) {
    char* out = Member(key, 5);
    const char* word = value ? "true" : "false";
    const std::size_t length = value ? 4 : 5;
    std::memcpy(out, word, length);
    Done(out + length);
  }

  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }

 private:
  // Room for `size` more bytes; where they go.
  char* Room(std::size_t size) {
    if (text_.size() - used_ < size) text_.resize(2 * text_.size() + size);
    return &text_[used_];
  }
  // Writes the key with its comma, quotes and colon where there is room for `valueRoom` more, and
  // returns where the value goes.
  template <std::size_t N>
  char* Member(const char (&key)[N], std::size_t valueRoom) {
    char* out = Room(N + 3 + valueRoom);
    if (needComma_) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, key, N - 1);
    out += N - 1;
    *out++ = '"';
    *out++ = ':';
    return out;
  }
  void Done(char* end) {
    used_ = static_cast<std::size_t>(end - text_.data());
    needComma_ = true;
  }
  // An opening bracket starts a list whose first value has no comma before it; `asValue`: the bracket
  // is itself a value, with a comma before it when one is due.
  void Bracket(char bracket, bool asValue) {
    const bool opening = bracket == '{' || bracket == '[';
    char* out = Room(2);
    if (asValue && needComma_) *out++ = ',';
    *out++ = bracket;
    used_ = static_cast<std::size_t>(out - text_.data());
    needComma_ = !opening;
  }

  std::string text_;
  std::size_t used_ = 0;
  bool needComma_ = false;
};

// On the wire a length is never negative.
double WireLength(const Region& region) {
  const double length = RegionLength(region);
  return length > 0.0 ? length : 0.0;
}

// The stored duration comes from the project file, so it may be any positive number; the minutes
// are clamped to what the wire's integer can carry instead of overflowing the conversion.
std::int64_t RoundedMinutes(double seconds) {
  const double minutes = seconds / 60.0 + 0.5;
  if (!std::isfinite(minutes)) return 0;
  constexpr double kLimit = 9.0e15;  // well inside both a double's exact integers and int64
  if (minutes >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (minutes <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(minutes);
}

// The section the live page shows next to the song, at the published play position. Empty unless
// the option is on and a live page is shown.
std::string CurrentMarkerName(const std::vector<Region>& regions) {
  const ShowSnapshot& snap = TheShow().snapshot;
  if (!TheInterface().showMarkerNames || !IsLivePage(TheInterface().page)) return {};
  if (!IsValidIndex(TheShow().setlist, snap.currentIndex)) return {};
  const SetlistItem& item = TheShow().setlist.items[static_cast<std::size_t>(snap.currentIndex)];
  if (item.isPause) return {};
  const Region* region = FindRegionIn(regions, item.regionId);
  if (region == nullptr) return {};
  const std::vector<ProjectMarker> markers = ListMarkersInRegion(*region);
  const int section = CurrentSectionIndex(markers, snap.position);
  return section >= 0 ? markers[static_cast<std::size_t>(section)].name : std::string();
}

void WriteRegions(JsonWriter& w, const std::vector<Region>& regions) {
  w.BeginArray("regions");
  for (const Region& region : regions) {
    w.BeginObject();
    w.Int("id", region.id);
    w.String("name", region.name);
    w.Number("start", region.start);
    w.Number("end", region.end);
    w.Number("duration", WireLength(region));
    w.EndObject();
  }
  w.EndArray();
}

void WriteSetlist(JsonWriter& w, const std::vector<Region>& regions) {
  w.BeginArray("setlist");
  for (std::size_t i = 0; i < TheShow().setlist.items.size(); ++i) {
    const SetlistItem& item = TheShow().setlist.items[i];
    const Region* region = item.isPause ? nullptr : FindRegionIn(regions, item.regionId);
    const bool named = region != nullptr && !region->name.empty();
    std::string fallback;
    if (item.isPause)
      fallback = "PAUSE";
    else if (!named)
      fallback = "Region " + DecimalText(item.regionId);
    w.BeginObject();
    w.Int("index", static_cast<std::int64_t>(i));
    w.Int("regionId", item.regionId);
    w.Number("duration", region != nullptr ? WireLength(*region) : 0.0);
    w.String("name", !item.isPause && named ? region->name : fallback);
    w.Bool("pause", item.isPause);
    w.Bool("autoStart", item.autoStart);
    w.Bool("played", IsPlayed(static_cast<int>(i)));
    w.EndObject();
  }
  w.EndArray();
}

void WriteSetup(JsonWriter& w, const std::vector<Region>& regions) {
  std::int64_t songCount = 0;
  double musicTime = 0.0;
  for (const SetlistItem& item : TheShow().setlist.items) {
    if (item.isPause) continue;
    ++songCount;
    if (const Region* region = FindRegionIn(regions, item.regionId)) musicTime += WireLength(*region);
  }
  w.BeginObject("setup");
  w.Int("durationMinutes", RoundedMinutes(TheShow().snapshot.clock.durationSeconds));
  w.Int("songCount", songCount);
  w.String("musicTime", FormatHms(musicTime));
  w.EndObject();
}

void WriteSoundCheck(JsonWriter& w) {
  w.BeginArray("soundCheck");
  for (const BackingTrackRow& row : ListTrackRows()) {
    w.BeginObject();
    w.String("name", row.name);
    w.Bool("muted", row.muted);
    w.Bool("soloed", row.soloed);
    w.Int("trackIndex", row.trackIndex);
    w.Int("indentLevel", row.indentLevel);
    w.EndObject();
  }
  w.EndArray();
}

void WritePractise(JsonWriter& w, const std::vector<Region>& regions) {
  const Region* song = FindRegionIn(regions, TheInterface().practiseRegionId);
  const std::vector<ProjectMarker> markers =
      song != nullptr ? ListMarkersInRegion(*song) : std::vector<ProjectMarker>();
  w.BeginObject("practise");
  w.Int("regionId", TheInterface().practiseRegionId);
  w.String("songName", song != nullptr ? song->name : std::string());
  w.Number("songDuration", song != nullptr ? WireLength(*song) : 0.0);
  w.BeginArray("markers");
  for (std::size_t i = 0; i < markers.size(); ++i) {
    w.BeginObject();
    w.Int("index", static_cast<std::int64_t>(i));
    w.Number("position", markers[i].position);
    w.String("name", markers[i].name);
    w.EndObject();
  }
  w.EndArray();
  w.Int("startChoice", TheInterface().practiseStartChoice);
  w.Int("stopChoice", TheInterface().practiseStopChoice);
  w.Int("currentMarker", ThePractise().playing ? MarkerHighlightIndex(markers, HostPlayPosition()) : -1);
  w.Int("precountBeats", TheInterface().preCountBeats);
  w.Bool("loop", TheInterface().loop);
  w.Number("rate", TheInterface().practiseRate);
  w.Bool("active", ThePractise().active);
  w.Bool("countingIn", ThePractise().countingIn);
  w.Bool("playing", ThePractise().playing);
  w.Number("position", HostPlayPosition());
  w.EndObject();
}

}  // namespace

std::string BuildStateMessage() {
  // One reading of the project serves every region and marker lookup of this line (inside a tick, the
  // tick's own reading).
  ScopedProjectView projectView;
  const ShowSnapshot& snap = TheShow().snapshot;
  const RemoteServer* server = TheRemoteServer();
  // The line is about as long as the last one; room for it up front spares the text's regrowth.
  static std::size_t lastSize = 0;
  JsonWriter w(lastSize + lastSize / 8);
  w.BeginObject();
  w.String("type", "STATE");
  w.Int("protocol", ProtocolVersion);
  w.String("instanceId", server != nullptr ? server->InstanceId() : std::string());
  w.String("projectName", ProjectDisplayName(RememberedProjectPath()));
  w.String("page", PageName(static_cast<int>(TheInterface().page)));
  w.String("showStatus", ShowStatusName(snap.clock.status));
  w.Bool("playing", TheShow().live.playing);
  w.Number("position", snap.position);
  w.Int("currentIndex", snap.currentIndex);
  w.Bool("showMarkerNamesInLiveMode", TheInterface().showMarkerNames);
  w.Bool("showTimeSignatureAndBpm", TheInterface().showTimeSigBpm);

  const std::vector<Region>& regions = projectView.Regions();
  w.String("currentMarkerName", CurrentMarkerName(regions));
  w.Int("selectedIndex", snap.selectedIndex);
  w.Number("showElapsed", snap.clock.elapsedSeconds);
  w.Number("showRemaining", snap.clock.remainingSeconds);
  w.Number("playbackRemaining", snap.clock.playbackRemainingSeconds);
  w.Bool("hasDelay", snap.clock.hasDelay);
  w.Number("delaySeconds", snap.clock.delaySeconds);
  w.String("liveTransport", LiveTransportName(static_cast<int>(TheInterface().liveTransport)));
  const TimeSignature sig = GetTimeSignatureAt(HostPlayPosition());
  w.String("timeSignature", TimeSignatureText(sig));
  w.Number("bpm", sig.valid ? sig.tempo : 0.0);
  w.Number("playbackRate", GetMasterPlayRate());
  w.Bool("repeat", IsRepeatOn());
  w.Bool("autoStartShow", TheInterface().autoStartEnabled);
  int hour = 0;
  int minute = 0;
  const bool timeValid = GetAutoStartTime(hour, minute);
  w.Int("autoStartHour", timeValid ? hour : -1);
  w.Int("autoStartMinute", timeValid ? minute : -1);

  WriteRegions(w, regions);
  WriteSetlist(w, regions);
  WriteSetup(w, regions);
  WriteSoundCheck(w);
  WritePractise(w, regions);
  w.BeginObject("remote");
  w.Int("clients", server != nullptr ? server->ClientCount() : 0u);
  w.EndObject();
  w.EndObject();
  std::string line = w.Take();
  lastSize = line.size();
  return line;
}
