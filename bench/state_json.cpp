/*
 * Turns the state gathered from the loaded module into a JSON document tree, either to serialise
 * it or to compare it with a line the module wrote. Both uses gather afresh and go through
 * BuildStateObject, so the text that is timed and the object that is checked have the same form.
 * The ordered JSON type keeps members in the order they are inserted, which makes the sequence of
 * assignments here part of the result.
 */
#include "bench/state_json.h"

#include <cmath>
#include <cstddef>

#include "app/app_state.h"
#include "bench/stage_show.h"
#include "module/module_state.h"
#include "remote/protocol.h"

using Json = nlohmann::ordered_json;

namespace {

Json Regions(const std::vector<StateRegion>& regions) {
  // Starting from an explicit array makes an empty list serialise as []; a default-constructed
  // value would come out as null.
  Json list = Json::array();
  for (const StateRegion& region : regions)
    list.push_back(Json{{"id", region.id},
                        {"name", region.name},
                        {"start", region.start},
                        {"end", region.end},
                        {"duration", region.duration}});
  return list;
}

Json SetlistItems(const std::vector<StateSetlistItem>& setlist) {
  Json list = Json::array();
  for (const StateSetlistItem& item : setlist)
    list.push_back(Json{{"index", item.index},
                        {"regionId", item.regionId},
                        {"duration", item.duration},
                        {"name", item.name},
                        {"pause", item.pause},
                        {"autoStart", item.autoStart},
                        {"played", item.played}});
  return list;
}

Json SoundCheck(const std::vector<StateTrack>& tracks) {
  Json list = Json::array();
  for (const StateTrack& track : tracks)
    list.push_back(Json{{"name", track.name},
                        {"muted", track.muted},
                        {"soloed", track.soloed},
                        {"trackIndex", track.trackIndex},
                        {"indentLevel", track.indentLevel}});
  return list;
}

Json Practise(const StatePractise& p) {
  Json list = Json::array();
  for (const StateMarker& marker : p.markers)
    list.push_back(Json{{"index", marker.index}, {"position", marker.position}, {"name", marker.name}});
  Json practise;
  practise["regionId"] = p.regionId;
  practise["songName"] = p.songName;
  practise["songDuration"] = p.songDuration;
  // The place of "markers" among the keys is set by this assignment, not by the earlier building
  // of the list, which is moved in to spare a copy of the tree.
  practise["markers"] = std::move(list);
  practise["startChoice"] = p.startChoice;
  practise["stopChoice"] = p.stopChoice;
  practise["currentMarker"] = p.currentMarker;
  practise["precountBeats"] = p.precountBeats;
  practise["loop"] = p.loop;
  practise["rate"] = p.rate;
  practise["active"] = p.active;
  practise["countingIn"] = p.countingIn;
  practise["playing"] = p.playing;
  practise["position"] = p.position;
  return practise;
}

// Equal as the phone reads them: the line writes numbers with 4 decimals.
bool SameValue(const Json& line, const Json& built) {
  // Numbers are compared before types because the library gives integers and floating-point values
  // different types, and 120 must equal 120.0. The tolerance is half a unit of the fourth decimal
  // plus a small relative part for large values: 12.34567 written as 12.3457 is off by 0.00003 and
  // passes, while 12.3458 is off by 0.00013 and fails.
  if (line.is_number() && built.is_number())
    return std::fabs(line.get<double>() - built.get<double>()) <=
           0.00005 + 1e-9 * std::fabs(built.get<double>());
  if (line.type() != built.type()) return false;
  if (line.is_object()) {
    // Equal sizes let the loop below step both iterators while testing only one for its end.
    // Members are paired by position, so the same keys in another order count as different.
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
  // Strings, booleans and nulls end up here and must match exactly.
  return line == built;
}

}  // namespace

Json BuildStateObject(const StateMessage& s) {
  // A key added, dropped or moved here must change likewise in the module's own line, or
  // SameStateObject returns false and the state line benchmark stops with an error.
  Json state;
  state[kTypeKey] = kStateType;
  state[kProtocolKey] = ProtocolVersion;
  state["instanceId"] = s.instanceId;
  state["projectName"] = s.projectName;
  state["page"] = s.page;
  state["showStatus"] = s.showStatus;
  state["playing"] = s.playing;
  state["position"] = s.position;
  state["currentIndex"] = s.currentIndex;
  state["showMarkerNamesInLiveMode"] = s.showMarkerNamesInLiveMode;
  state["showTimeSignatureAndBpm"] = s.showTimeSignatureAndBpm;
  state["currentMarkerName"] = s.currentMarkerName;
  state["selectedIndex"] = s.selectedIndex;
  state["showElapsed"] = s.showElapsed;
  state["showRemaining"] = s.showRemaining;
  state["playbackRemaining"] = s.playbackRemaining;
  state["hasDelay"] = s.hasDelay;
  state["delaySeconds"] = s.delaySeconds;
  state["liveTransport"] = s.liveTransport;
  state["timeSignature"] = s.timeSignature;
  state["bpm"] = s.bpm;
  state["playbackRate"] = s.playbackRate;
  state["repeat"] = s.repeat;
  state["autoStartShow"] = s.autoStartShow;
  state["autoStartHour"] = s.autoStartHour;
  state["autoStartMinute"] = s.autoStartMinute;
  state["regions"] = Regions(s.regions);
  state["setlist"] = SetlistItems(s.setlist);
  state["setup"] = Json{{"durationMinutes", s.setup.durationMinutes},
                        {"songCount", s.setup.songCount},
                        {"musicTime", s.setup.musicTime}};
  state["soundCheck"] = SoundCheck(s.soundCheck);
  state["practise"] = Practise(s.practise);
  // A braced list of pairs that each begin with a string becomes an object, even with a single
  // pair: 8 clients give {"clients":8}.
  state["remote"] = Json{{"clients", s.remoteClients}};
  return state;
}

std::string SerialiseStateObject() {
  // Kept between calls so that storage it has already grown can be used again; calls must
  // therefore not overlap on two threads.
  static StateMessage state;
  GatherStateMessage(LoadedModule()->app, StageRemote().Server(), state);
  return BuildStateObject(state).dump();
}

bool SameStateObject(const std::string& line) {
  // With exceptions turned off, malformed text yields a discarded value, which the return below
  // tests before comparing anything.
  const Json parsed = Json::parse(line, nullptr, false);
  StateMessage state;
  GatherStateMessage(LoadedModule()->app, StageRemote().Server(), state);
  return !parsed.is_discarded() && SameValue(parsed, BuildStateObject(state));
}
