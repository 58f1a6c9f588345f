#include "bench/state_json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/interface_state.h"
#include "host/project_change.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "remote/server.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/snapshot.h"
#include "ui/live_texts.h"
#include "ui/practise_texts.h"
#include "ui/text_format.h"

using Json = nlohmann::ordered_json;

namespace {

double WireLength(const Region& region) {
  const double length = region.end - region.start;
  return length > 0.0 ? length : 0.0;
}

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

Json Regions(const std::vector<Region>& regions) {
  Json list = Json::array();
  for (const Region& region : regions)
    list.push_back(Json{{"id", region.id},
                        {"name", region.name},
                        {"start", region.start},
                        {"end", region.end},
                        {"duration", WireLength(region)}});
  return list;
}

Json SetlistItems(const std::vector<Region>& regions) {
  Json list = Json::array();
  for (std::size_t i = 0; i < TheShow().setlist.items.size(); ++i) {
    const SetlistItem& item = TheShow().setlist.items[i];
    const Region* region = item.isPause ? nullptr : FindRegionIn(regions, item.regionId);
    std::string name;
    if (item.isPause)
      name = "PAUSE";
    else if (region != nullptr && !region->name.empty())
      name = region->name;
    else
      name = "Region " + std::to_string(item.regionId);
    list.push_back(Json{{"index", i},
                        {"regionId", item.regionId},
                        {"duration", region != nullptr ? WireLength(*region) : 0.0},
                        {"name", name},
                        {"pause", item.isPause},
                        {"autoStart", item.autoStart},
                        {"played", IsPlayed(static_cast<int>(i))}});
  }
  return list;
}

Json Setup(const std::vector<Region>& regions) {
  std::int64_t songCount = 0;
  double musicTime = 0.0;
  for (const SetlistItem& item : TheShow().setlist.items) {
    if (item.isPause) continue;
    ++songCount;
    if (const Region* region = FindRegionIn(regions, item.regionId)) musicTime += WireLength(*region);
  }
  return Json{
      {"durationMinutes", static_cast<std::int64_t>(TheShow().snapshot.clock.durationSeconds / 60.0 + 0.5)},
      {"songCount", songCount},
      {"musicTime", FormatHms(musicTime)}};
}

Json SoundCheck() {
  Json list = Json::array();
  for (const BackingTrackRow& row : ListTrackRows())
    list.push_back(Json{{"name", row.name},
                        {"muted", row.muted},
                        {"soloed", row.soloed},
                        {"trackIndex", row.trackIndex},
                        {"indentLevel", row.indentLevel}});
  return list;
}

Json Practise(const std::vector<Region>& regions) {
  const Region* song = FindRegionIn(regions, TheInterface().practiseRegionId);
  const std::vector<ProjectMarker> markers =
      song != nullptr ? ListMarkersInRegion(*song) : std::vector<ProjectMarker>();
  Json list = Json::array();
  for (std::size_t i = 0; i < markers.size(); ++i)
    list.push_back(Json{{"index", i}, {"position", markers[i].position}, {"name", markers[i].name}});
  Json practise;
  practise["regionId"] = TheInterface().practiseRegionId;
  practise["songName"] = song != nullptr ? song->name : std::string();
  practise["songDuration"] = song != nullptr ? WireLength(*song) : 0.0;
  practise["markers"] = std::move(list);
  practise["startChoice"] = TheInterface().practiseStartChoice;
  practise["stopChoice"] = TheInterface().practiseStopChoice;
  practise["currentMarker"] = ThePractise().playing ? MarkerHighlightIndex(markers, HostPlayPosition()) : -1;
  practise["precountBeats"] = TheInterface().preCountBeats;
  practise["loop"] = TheInterface().loop;
  practise["rate"] = TheInterface().practiseRate;
  practise["active"] = ThePractise().active;
  practise["countingIn"] = ThePractise().countingIn;
  practise["playing"] = ThePractise().playing;
  practise["position"] = HostPlayPosition();
  return practise;
}

// Equal as the phone reads them: the line writes numbers with 4 decimals.
bool SameValue(const Json& line, const Json& built) {
  if (line.is_number() && built.is_number())
    return std::fabs(line.get<double>() - built.get<double>()) <=
           0.00005 + 1e-9 * std::fabs(built.get<double>());
  if (line.type() != built.type()) return false;
  if (line.is_object()) {
    if (line.size() != built.size()) return false;
    auto a = line.begin();
    auto b = built.begin();
    for (; a != line.end(); ++a, ++b)
      if (a.key() != b.key() || !SameValue(a.value(), b.value())) return false;
    return true;
  }
  if (line.is_array()) {
    if (line.size() != built.size()) return false;
    for (std::size_t i = 0; i < line.size(); ++i)
      if (!SameValue(line[i], built[i])) return false;
    return true;
  }
  return line == built;
}

}  // namespace

Json BuildStateObject() {
  const ShowSnapshot& snap = TheShow().snapshot;
  const RemoteServer* server = TheRemoteServer();
  Json state;
  state["type"] = "STATE";
  state["protocol"] = ProtocolVersion;
  state["instanceId"] = server != nullptr ? server->InstanceId() : std::string();
  state["projectName"] = ProjectDisplayName(RememberedProjectPath());
  state["page"] = PageName(static_cast<int>(TheInterface().page));
  state["showStatus"] = ShowStatusName(snap.clock.status);
  state["playing"] = TheShow().live.playing;
  state["position"] = snap.position;
  state["currentIndex"] = snap.currentIndex;
  state["showMarkerNamesInLiveMode"] = TheInterface().showMarkerNames;
  state["showTimeSignatureAndBpm"] = TheInterface().showTimeSigBpm;
  const std::vector<Region> regions = ListRegions();
  state["currentMarkerName"] = CurrentMarkerName(regions);
  state["selectedIndex"] = snap.selectedIndex;
  state["showElapsed"] = snap.clock.elapsedSeconds;
  state["showRemaining"] = snap.clock.remainingSeconds;
  state["playbackRemaining"] = snap.clock.playbackRemainingSeconds;
  state["hasDelay"] = snap.clock.hasDelay;
  state["delaySeconds"] = snap.clock.delaySeconds;
  state["liveTransport"] = LiveTransportName(static_cast<int>(TheInterface().liveTransport));
  const TimeSignature sig = GetTimeSignatureAt(HostPlayPosition());
  state["timeSignature"] = TimeSignatureText(sig);
  state["bpm"] = sig.valid ? sig.tempo : 0.0;
  state["playbackRate"] = GetMasterPlayRate();
  state["repeat"] = IsRepeatOn();
  state["autoStartShow"] = TheInterface().autoStartEnabled;
  int hour = 0;
  int minute = 0;
  const bool timeValid = GetAutoStartTime(hour, minute);
  state["autoStartHour"] = timeValid ? hour : -1;
  state["autoStartMinute"] = timeValid ? minute : -1;
  state["regions"] = Regions(regions);
  state["setlist"] = SetlistItems(regions);
  state["setup"] = Setup(regions);
  state["soundCheck"] = SoundCheck();
  state["practise"] = Practise(regions);
  state["remote"] = Json{{"clients", server != nullptr ? server->ClientCount() : 0u}};
  return state;
}

std::string SerialiseStateObject() { return BuildStateObject().dump(); }

bool SameStateObject(const std::string& line) {
  const Json parsed = Json::parse(line, nullptr, false);
  return !parsed.is_discarded() && SameValue(parsed, BuildStateObject());
}
