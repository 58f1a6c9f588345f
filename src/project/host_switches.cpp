/*
 * Both setters read the host's state back after a change, so their result tells whether it took
 * hold.
 */
#include "project/host_switches.h"

#include "host/host_api.h"
#include "project/transport.h"

bool IsMetronomeOn() { return g_host.GetToggleCommandState(kMetronomeToggleCommand) == 1; }

bool SetMetronome(bool on) {
  const int state = g_host.GetToggleCommandState(kMetronomeToggleCommand);
  // A host that does not know the toggle has nothing to switch.
  if (state < 0) return !on;
  // The command flips the state, so running it on a match would switch the metronome the wrong
  // way.
  if ((state == 1) == on) return true;
  g_host.Main_OnCommand(kMetronomeToggleCommand, 0);
  return (g_host.GetToggleCommandState(kMetronomeToggleCommand) == 1) == on;
}

bool IsMasterMuted() {
  return g_host.GetMasterMuteSoloFlags != nullptr && (g_host.GetMasterMuteSoloFlags() & 1) != 0;
}

bool SetMasterMute(bool muted) {
  if (g_host.GetMasterTrack == nullptr || g_host.GetSetMediaTrackInfo == nullptr) return false;
  MediaTrack* master = g_host.GetMasterTrack(nullptr);
  if (master == nullptr) return false;
  // The host takes the new value by address; a null pointer there would read the mute instead of
  // setting it.
  bool value = muted;
  g_host.GetSetMediaTrackInfo(master, "B_MUTE", &value);
  return IsMasterMuted() == muted;
}

bool IsTimeSelectionSet() {
  TimeRange range;
  g_host.GetSet_LoopTimeRange(false, false, &range.start, &range.end, false);
  return range.end > range.start;
}
