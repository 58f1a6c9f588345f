#include "remote/state_message.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/project_memory.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "remote/json_text.h"
#include "remote/page_bookends.h"
#include "remote/page_view.h"
#include "remote/protocol.h"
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

// A member's key: a literal, or the part of one after its last dot.
struct Key {
  template <std::size_t N>
  Key(const char (&literal)[N]) : text(literal), length(N - 1) {}  // NOLINT: a literal is a key
  Key(const char* keyText, std::size_t keyLength) : text(keyText), length(keyLength) {}
  const char* text;
  std::size_t length;
};

// Writes members and elements in the order they come, with no white space, straight into one text
// that grows as needed. Every value after the first one of an object or array is preceded by a comma.
class JsonWriter {
 public:
  explicit JsonWriter(std::size_t expectedSize) : text_(expectedSize > 4096 ? expectedSize : 4096, '\0') {}

  void BeginObject() { Bracket('{', true); }
  void BeginObject(Key key) {
    Done(Member(key, 1));
    Bracket('{', false);
  }
  void EndObject() { Bracket('}', false); }
  void BeginArray(Key key) {
    Done(Member(key, 1));
    Bracket('[', false);
  }
  void EndArray() { Bracket(']', false); }

  void String(Key key, const std::string& value) {
    std::string converted;
    const std::string& utf8 = JsonUtf8(value, &converted);
    char* out = Member(key, JsonEscapedRoom(utf8.size()) + 2);
    *out++ = '"';
    out = WriteJsonEscaped(utf8, out);
    *out++ = '"';
    Done(out);
  }
  void Int(Key key, std::int64_t value) {
    char* out = Member(key, 24);
    Done(std::to_chars(out, out + 24, value).ptr);
  }
  void Number(Key key, double value) { Done(WriteJsonNumber(value, Member(key, kJsonNumberRoom))); }
  void Bool(Key key, bool value) {
    char* out = Member(key, 5);
    const char* word = value ? "true" : "false";
    const std::size_t length = value ? 4 : 5;
    std::memcpy(out, word, length);
    Done(out + length);
  }

  // A member written by another writer, as it came from SectionText.
  void WrittenMember(const std::string& written) {
    char* out = Room(written.size() + 1);
    if (needComma_) *out++ = ',';
    std::memcpy(out, written.data(), written.size());
    Done(out + written.size());
  }

  std::string Take() {
    text_.resize(used_);
    return std::move(text_);
  }

  // What a writer that wrote one member of an object wrote for it, without the object's brace.
  std::string SectionText() { return Take().substr(1); }

 private:
  // Room for `size` more bytes; where they go.
  char* Room(std::size_t size) {
    if (text_.size() - used_ < size) text_.resize(2 * text_.size() + size);
    return &text_[used_];
  }
  // Writes the key with its comma, quotes and colon where there is room for `valueRoom` more, and
  // returns where the value goes.
  char* Member(Key key, std::size_t valueRoom) {
    char* out = Room(key.length + 4 + valueRoom);
    if (needComma_) *out++ = ',';
    *out++ = '"';
    std::memcpy(out, key.text, key.length);
    out += key.length;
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
std::string CurrentMarkerName(const AppState& app, const ScopedProjectView& view) {
  const ShowSnapshot& snap = app.show.snapshot;
  if (!app.ui.showMarkerNames || !IsLivePage(app.ui.page)) return {};
  if (!IsValidIndex(app.show.setlist, snap.currentIndex)) return {};
  const SetlistItem& item = app.show.setlist.items[static_cast<std::size_t>(snap.currentIndex)];
  if (item.isPause) return {};
  const Region* region = view.Find(item.regionId);
  if (region == nullptr) return {};
  const std::vector<ProjectMarker> markers = view.MarkersIn(*region);
  const int section = CurrentSectionIndex(markers, snap.position);
  return section >= 0 ? markers[static_cast<std::size_t>(section)].name : std::string();
}

// The gatherers fill what the last state left, so texts and lists keep their storage from one line to
// the next instead of being allocated afresh for every name.
void GatherRegions(const std::vector<Region>& regions, std::vector<StateRegion>& list) {
  list.resize(regions.size());
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const Region& region = regions[i];
    StateRegion& entry = list[i];
    entry.id = region.id;
    entry.name.assign(region.name);
    entry.start = region.start;
    entry.end = region.end;
    entry.duration = WireLength(region);
  }
}

void GatherSetlist(const AppState& app, const ScopedProjectView& view, std::vector<StateSetlistItem>& list) {
  list.resize(app.show.setlist.items.size());
  for (std::size_t i = 0; i < app.show.setlist.items.size(); ++i) {
    const SetlistItem& item = app.show.setlist.items[i];
    const Region* region = item.isPause ? nullptr : view.Find(item.regionId);
    StateSetlistItem& entry = list[i];
    entry.index = static_cast<std::int64_t>(i);
    entry.regionId = item.regionId;
    entry.duration = region != nullptr ? WireLength(*region) : 0.0;
    if (item.isPause)
      entry.name.assign("PAUSE");
    else if (region != nullptr && !region->name.empty())
      entry.name.assign(region->name);
    else
      entry.name = SongTitle(region, item.regionId);  // the window's name for it
    entry.pause = item.isPause;
    entry.autoStart = item.autoStart;
    entry.played = IsPlayed(app, static_cast<int>(i));
  }
}

void GatherSetup(const ShowState& show, const ScopedProjectView& view, StateSetup& setup) {
  setup.songCount = 0;
  double musicTime = 0.0;
  for (const SetlistItem& item : show.setlist.items) {
    if (item.isPause) continue;
    ++setup.songCount;
    if (const Region* region = view.Find(item.regionId)) musicTime += WireLength(*region);
  }
  setup.durationMinutes = RoundedMinutes(show.snapshot.clock.durationSeconds);
  setup.musicTime = FormatHms(musicTime);
}

void GatherSoundCheck(std::vector<StateTrack>& list) {
  std::vector<BackingTrackRow> rows = ListTrackRows();
  list.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    StateTrack& entry = list[i];
    entry.name = std::move(rows[i].name);
    entry.muted = rows[i].muted;
    entry.soloed = rows[i].soloed;
    entry.trackIndex = rows[i].trackIndex;
    entry.indentLevel = rows[i].indentLevel;
  }
}

void GatherPractise(const AppState& app, const ScopedProjectView& view, double position,
                    StatePractise& practise) {
  const Region* song = view.Find(app.ui.practiseRegionId);
  const std::vector<ProjectMarker> markers =
      song != nullptr ? view.MarkersIn(*song) : std::vector<ProjectMarker>();
  practise.regionId = app.ui.practiseRegionId;
  if (song != nullptr) {
    practise.songName.assign(song->name);
    practise.songDuration = WireLength(*song);
  } else {
    practise.songName.clear();
    practise.songDuration = 0.0;
  }
  practise.markers.resize(markers.size());
  for (std::size_t i = 0; i < markers.size(); ++i) {
    StateMarker& entry = practise.markers[i];
    entry.index = static_cast<std::int64_t>(i);
    entry.position = markers[i].position;
    entry.name.assign(markers[i].name);
  }
  practise.startChoice = app.ui.practiseStartChoice;
  practise.stopChoice = app.ui.practiseStopChoice;
  practise.currentMarker = app.practise.playing ? MarkerHighlightIndex(markers, position) : -1;
  practise.precountBeats = app.ui.preCountBeats;
  practise.loop = app.ui.loop;
  practise.rate = app.ui.practiseRate;
  practise.active = app.practise.active;
  practise.countingIn = app.practise.countingIn;
  practise.playing = app.practise.playing;
  practise.position = position;
}

void WriteRegions(JsonWriter& w, const std::vector<StateRegion>& regions) {
  w.BeginArray("regions");
  for (const StateRegion& region : regions) {
    w.BeginObject();
    w.Int("id", region.id);
    w.String("name", region.name);
    w.Number("start", region.start);
    w.Number("end", region.end);
    w.Number("duration", region.duration);
    w.EndObject();
  }
  w.EndArray();
}

void WriteSetlist(JsonWriter& w, const std::vector<StateSetlistItem>& setlist) {
  w.BeginArray(kSetlistKey);
  for (const StateSetlistItem& item : setlist) {
    w.BeginObject();
    w.Int("index", item.index);
    w.Int("regionId", item.regionId);
    w.Number("duration", item.duration);
    w.String(kNameKey, item.name);
    w.Bool(kPauseKey, item.pause);
    w.Bool("autoStart", item.autoStart);
    w.Bool("played", item.played);
    w.EndObject();
  }
  w.EndArray();
}

void WriteSoundCheck(JsonWriter& w, const std::vector<StateTrack>& tracks) {
  w.BeginArray("soundCheck");
  for (const StateTrack& track : tracks) {
    w.BeginObject();
    w.String("name", track.name);
    w.Bool("muted", track.muted);
    w.Bool("soloed", track.soloed);
    w.Int("trackIndex", track.trackIndex);
    w.Int("indentLevel", track.indentLevel);
    w.EndObject();
  }
  w.EndArray();
}

// Doubles compare by their bits, so that a value only ever meets its own text (0.0 and -0.0 differ).
bool SameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameEntry(const StateRegion& a, const StateRegion& b) {
  return a.id == b.id && a.name == b.name && SameNumber(a.start, b.start) && SameNumber(a.end, b.end) &&
         SameNumber(a.duration, b.duration);
}

bool SameEntry(const StateSetlistItem& a, const StateSetlistItem& b) {
  return a.index == b.index && a.regionId == b.regionId && SameNumber(a.duration, b.duration) &&
         a.name == b.name && a.pause == b.pause && a.autoStart == b.autoStart && a.played == b.played;
}

bool SameEntry(const StateTrack& a, const StateTrack& b) {
  return a.name == b.name && a.muted == b.muted && a.soloed == b.soloed && a.trackIndex == b.trackIndex &&
         a.indentLevel == b.indentLevel;
}

bool SameEntry(const StateMarker& a, const StateMarker& b) {
  return a.index == b.index && SameNumber(a.position, b.position) && a.name == b.name;
}

// One list of the line whose text is kept while its entries stay the same. The regions, the setlist
// and the tracks hardly change during a show and are most of the line, while the position and the
// clocks change in every line; comparing the entries costs a fraction of writing them. Each new text
// is a new version, which is what the phone page is sent lists by.
template <typename Entry>
class KeptList {
 public:
  using Writer = void (*)(JsonWriter&, const std::vector<Entry>&);

  // The member's text for `entries`, written afresh only when they changed.
  const std::string& Text(const std::vector<Entry>& entries, Writer write) {
    if (!Same(entries)) {
      JsonWriter own(text_.size() + 2);
      own.BeginObject();
      write(own, entries);
      text_ = own.SectionText();
      entries_ = entries;
      kept_ = true;
      ++version_;
      message_.reset();
    }
    return text_;
  }

  void Write(JsonWriter& w, const std::vector<Entry>& entries, Writer write) {
    w.WrittenMember(Text(entries, write));
  }

  // The page's LIST message of the entries, made once per version.
  PageList Listed(const char* name, const std::vector<Entry>& entries, Writer write) {
    Text(entries, write);
    if (!message_) {
      // The member's text is `"key":[...]`: the items are what follows the key.
      const std::size_t items = text_.find(':') + 1;
      message_ = PageListMessage(name, version_, text_.substr(items));
    }
    return PageList{name, version_, message_};
  }

 private:
  bool Same(const std::vector<Entry>& entries) const {
    if (!kept_ || entries.size() != entries_.size()) return false;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (!SameEntry(entries[i], entries_[i])) return false;
    return true;
  }

  std::vector<Entry> entries_;
  std::string text_;
  bool kept_ = false;
  std::uint64_t version_ = 0;
  SharedLine message_;
};

void WriteMarkers(JsonWriter& w, const std::vector<StateMarker>& markers) {
  w.BeginArray("markers");
  for (const StateMarker& marker : markers) {
    w.BeginObject();
    w.Int("index", marker.index);
    w.Number("position", marker.position);
    w.String("name", marker.name);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace

// The lists' texts, shared by the line and the page's view; both are written on the user-interface
// thread only.
struct KeptStateLists {
  KeptList<StateRegion> regions;
  KeptList<StateSetlistItem> setlist;
  KeptList<StateTrack> soundCheck;
  KeptList<StateMarker> markers;
};

void GatherStateMessage(const AppState& app, const RemoteServer& server, StateMessage& state) {
  // One reading of the project serves every region and marker lookup of this state (inside a tick,
  // the tick's own reading).
  const ScopedProjectView projectView(app.project.reading);
  const ShowSnapshot& snap = app.show.snapshot;
  state.instanceId = server.InstanceId();
  state.projectName = ProjectDisplayName(RememberedProjectPath(app.project));
  state.page = PageName(static_cast<int>(app.ui.page));
  state.showStatus = ShowStatusName(snap.clock.status);
  state.playing = app.show.live.playing;
  state.position = snap.position;
  state.currentIndex = snap.currentIndex;
  state.showMarkerNamesInLiveMode = app.ui.showMarkerNames;
  state.showTimeSignatureAndBpm = app.ui.showTimeSigBpm;

  state.currentMarkerName = CurrentMarkerName(app, projectView);
  state.selectedIndex = snap.selectedIndex;
  state.showElapsed = snap.clock.elapsedSeconds;
  state.showRemaining = snap.clock.remainingSeconds;
  state.playbackRemaining = snap.clock.playbackRemainingSeconds;
  state.hasDelay = snap.clock.hasDelay;
  state.delaySeconds = snap.clock.delaySeconds;
  state.liveTransport = LiveTransportName(static_cast<int>(app.ui.liveTransport));
  state.notice = app.ui.notice;
  // The host's position as the tick's snapshot read it, as everything else of the line.
  const TimeSignature sig = GetTimeSignatureAt(snap.hostPosition);
  state.timeSignature = TimeSignatureText(sig);
  state.bpm = sig.valid ? sig.tempo : 0.0;
  state.playbackRate = GetMasterPlayRate();
  state.repeat = IsRepeatOn();
  state.autoStartShow = app.ui.autoStartEnabled;
  int hour = 0;
  int minute = 0;
  const bool timeValid = GetAutoStartTime(app, hour, minute);
  state.autoStartHour = timeValid ? hour : -1;
  state.autoStartMinute = timeValid ? minute : -1;

  GatherRegions(projectView.Regions(), state.regions);
  GatherSetlist(app, projectView, state.setlist);
  GatherSetup(app.show, projectView, state.setup);
  GatherSoundCheck(state.soundCheck);
  GatherPractise(app, projectView, snap.hostPosition, state.practise);
  state.remoteClients = server.ClientCount();
  GatherBookends(app.ui, snap.clock.status, state.bookends);
}

namespace {

// A clock as the page shows it, in whole seconds; what is not a positive number shows as 0.
std::int64_t WholeSeconds(double seconds) {
  if (!(seconds > 0.0)) return 0;
  constexpr double kLimit = 9.0e15;
  return seconds >= kLimit ? static_cast<std::int64_t>(kLimit) : static_cast<std::int64_t>(seconds);
}

double RegionStart(const std::vector<StateRegion>& regions, int regionId) {
  for (const StateRegion& region : regions)
    if (region.id == regionId) return region.start;
  return 0.0;
}

// Every field of the state in the line's order, handed to `out`: the line's writer or the page's view.
// A key "object.member" is the member of that object on the line and the page's field of that name.
// Clocks are the line's numbers and the page's whole seconds; a few fields belong to one of them only.
template <typename Out>
void RenderState(const StateMessage& s, KeptStateLists& kept, Out& out) {
  if constexpr (Out::kLine) {
    out.String(kTypeKey, kStateType);
    out.Int(kProtocolKey, ProtocolVersion);
    out.String(kInstanceIdKey, s.instanceId);
  }
  out.String(kProjectNameKey, s.projectName);
  out.String("page", s.page);
  out.String(kShowStatusKey, s.showStatus);
  out.Bool(kPlayingKey, s.playing);
  if constexpr (Out::kLine) out.Number("position", s.position);
  out.Int(kCurrentIndexKey, s.currentIndex);
  out.Bool("showMarkerNamesInLiveMode", s.showMarkerNamesInLiveMode);
  out.Bool("showTimeSignatureAndBpm", s.showTimeSignatureAndBpm);
  out.String(kCurrentMarkerNameKey, s.currentMarkerName);
  out.Int("selectedIndex", s.selectedIndex);
  out.Clock(kShowElapsedKey, s.showElapsed);
  out.Clock(kShowRemainingKey, s.showRemaining);
  out.Clock("playbackRemaining", s.playbackRemaining);
  out.Bool(kHasDelayKey, s.hasDelay);
  out.Clock(kDelaySecondsKey, s.delaySeconds);
  out.String("liveTransport", s.liveTransport);
  // On the line only while there is one: a line without a notice keeps the bytes phones have always read.
  if (!Out::kLine || !s.notice.empty()) out.String("notice", s.notice);
  out.String("timeSignature", s.timeSignature);
  out.Number("bpm", s.bpm);
  out.Number("playbackRate", s.playbackRate);
  out.Bool("repeat", s.repeat);
  out.Bool("autoStartShow", s.autoStartShow);
  out.Int("autoStartHour", s.autoStartHour);
  out.Int("autoStartMinute", s.autoStartMinute);
  out.List(kept.regions, "regions", s.regions, WriteRegions);
  out.List(kept.setlist, kSetlistKey, s.setlist, WriteSetlist);
  out.Begin("setup");
  out.Int("setup.durationMinutes", s.setup.durationMinutes);
  out.Int("setup.songCount", s.setup.songCount);
  out.String("setup.musicTime", s.setup.musicTime);
  out.End();
  out.List(kept.soundCheck, "soundCheck", s.soundCheck, WriteSoundCheck);
  const StatePractise& p = s.practise;
  out.Begin("practise");
  out.Int("practise.regionId", p.regionId);
  out.String("practise.songName", p.songName);
  out.Number("practise.songDuration", p.songDuration);
  out.List(kept.markers, "markers", p.markers, WriteMarkers);
  out.Int("practise.startChoice", p.startChoice);
  out.Int("practise.stopChoice", p.stopChoice);
  out.Int("practise.currentMarker", p.currentMarker);
  out.Int("practise.precountBeats", p.precountBeats);
  out.Bool("practise.loop", p.loop);
  out.Number("practise.rate", p.rate);
  out.Bool("practise.active", p.active);
  out.Bool("practise.countingIn", p.countingIn);
  out.Bool("practise.playing", p.playing);
  if constexpr (Out::kLine) out.Number("practise.position", p.position);
  // How far into the song practise plays, as the page shows it.
  if constexpr (!Out::kLine) out.Clock("practise.elapsed", p.position - RegionStart(s.regions, p.regionId));
  out.End();
  out.Begin("remote");
  out.Int("remote.clients", static_cast<std::int64_t>(s.remoteClients));
  out.End();
  if constexpr (!Out::kLine) {
    const StateBookends& b = s.bookends;
    out.Bool("ready.read", b.readyRead);
    out.String("ready.headline", b.readyHeadline);
    out.String("ready.lines", b.readyLines);
    out.String("ready.fixes", b.readyFixes);
    out.String("report.summary", b.reportSummary);
    out.String("report.file", b.reportFile);
    out.String("report.csv", b.reportCsv);
  }
}

// The fields as the TCP line's members, each inside the object its key names.
class LineOut {
 public:
  static constexpr bool kLine = true;
  LineOut(JsonWriter& w) : w_(w) {}  // NOLINT

  template <std::size_t N>
  void String(const char (&key)[N], const std::string& value) {
    w_.String(Member(key), value);
  }
  template <std::size_t N>
  void Int(const char (&key)[N], std::int64_t value) {
    w_.Int(Member(key), value);
  }
  template <std::size_t N>
  void Number(const char (&key)[N], double value) {
    w_.Number(Member(key), value);
  }
  template <std::size_t N>
  void Clock(const char (&key)[N], double seconds) {
    w_.Number(Member(key), seconds);
  }
  template <std::size_t N>
  void Bool(const char (&key)[N], bool value) {
    w_.Bool(Member(key), value);
  }
  template <typename Entry>
  void List(KeptList<Entry>& list, const char*, const std::vector<Entry>& entries,
            typename KeptList<Entry>::Writer write) {
    list.Write(w_, entries, write);
  }
  template <std::size_t N>
  void Begin(const char (&key)[N]) {
    w_.BeginObject(key);
  }
  void End() { w_.EndObject(); }

 private:
  // The part of the key after its object's name.
  template <std::size_t N>
  static Key Member(const char (&key)[N]) {
    std::size_t start = N - 1;
    while (start > 0 && key[start - 1] != '.') --start;
    return Key(key + start, N - 1 - start);
  }

  JsonWriter& w_;
};

// The fields as the page's view has them, each value as its JSON text, with the lists.
class PageOut {
 public:
  static constexpr bool kLine = false;
  explicit PageOut(PageView& view) : view_(view) {}

  void String(const char* key, const std::string& value) { Add(key, JsonQuote(value)); }
  void Int(const char* key, std::int64_t value) { Add(key, DecimalText(value)); }
  void Number(const char* key, double value) { Add(key, FormatJsonNumber(value)); }
  void Clock(const char* key, double seconds) { Int(key, WholeSeconds(seconds)); }
  void Bool(const char* key, bool value) { Add(key, value ? "true" : "false"); }
  template <typename Entry>
  void List(KeptList<Entry>& list, const char* name, const std::vector<Entry>& entries,
            typename KeptList<Entry>::Writer write) {
    view_.lists.push_back(list.Listed(name, entries, write));
  }
  void Begin(const char*) {}
  void End() {}

 private:
  void Add(const char* key, std::string value) { view_.fields.push_back(PageField{key, std::move(value)}); }
  PageView& view_;
};

}  // namespace

StateWriter::StateWriter() : kept_(std::make_unique<KeptStateLists>()) {}

StateWriter::~StateWriter() = default;

std::string StateWriter::Line(const StateMessage& state) {
  // The line is about as long as the last one; room for it up front spares the text's regrowth.
  JsonWriter w(lastSize_ + lastSize_ / 8);
  w.BeginObject();
  LineOut out(w);
  RenderState(state, *kept_, out);
  w.EndObject();
  std::string line = w.Take();
  lastSize_ = line.size();
  return line;
}

SharedPageView StateWriter::View(const StateMessage& state) {
  auto view = std::make_shared<PageView>();
  view->lists.reserve(4);
  view->fields.reserve(56);
  PageOut out(*view);
  RenderState(state, *kept_, out);
  return view;
}
