#include "remote/commands.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "host/host_api.h"
#include "practise/practise_engine.h"
#include "project/project_dirty.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "remote/command_fields.h"
#include "remote/remote_control.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/snapshot.h"
#include "ui/interface_state.h"
#include "ui/music_guard.h"
#include "ui/page_transitions.h"
#include "ui/ui_callbacks.h"
#include "ui/window_hooks.h"

namespace {

using Line = std::string_view;

// A setlist edit from the phone is stored at once and brings the window to the editor, so the
// laptop shows what the phone changed.
void SetlistTail() {
  SaveSetlist(g_setlist);
  MarkCurrentProjectDirty();
  EnterSetupPage();
}

void LiveTail() {
  PublishSnapshot();
  RefreshFromEngine();
  BroadcastRemoteState();
}

void PractiseTail() {
  PublishSnapshot();
  UpdatePractiseStatus(HostPlayPosition(), g_practise.active, g_practise.playing);
  BroadcastRemoteState();
}

template <typename Callback, typename... Args>
void RunCallback(const Callback& callback, Args... args) {
  if (callback) callback(args...);
}

// The two display options: the window's check box and layout follow the new value.
void SetDisplayOption(bool& option, Line line) {
  if (const std::optional<bool> enabled = ReadBoolField(line, "enabled")) {
    option = *enabled;
    SyncOptionChecks();
    if (WindowExists()) {
      LayoutPage();
      InvalidateWindow(true);
    }
  }
  BroadcastRemoteState();
}

void EditSetlistAt(bool (*edit)(Setlist&, int), Line line) {
  if (const std::optional<int> index = ReadIntField(line, "index"))
    if (edit(g_setlist, *index)) SetlistTail();
}

void SetTrackState(bool (*set)(int, bool), const char* stateKey, Line line) {
  const std::optional<int> trackIndex = ReadIntField(line, "trackIndex");
  const std::optional<bool> state = ReadBoolField(line, stateKey);
  if (!trackIndex || !state) return;
  if (set(*trackIndex, *state)) MarkCurrentProjectDirty();
  EnterSoundCheckPage();
}

// Commands whose argument is one integer `index` handed to a practise setter, then broadcast.
template <typename Setter>
void PractiseIndexCommand(Setter setter, Line line) {
  if (const std::optional<int> index = ReadIntField(line, "index")) setter(*index);
  BroadcastRemoteState();
}

void SetAutoStartTime(Line line) {
  const std::optional<int> hour = ReadIntField(line, "hour");
  const std::optional<int> minute = ReadIntField(line, "minute");
  if (!hour || !minute) return;
  if (*hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return;
  // The time is chosen in the window's combos; without them there is nothing to set it in.
  if (!HourMinuteCombosExist()) return;
  g_window.autoStartHour = *hour;
  g_window.autoStartMinute = *minute;
  SyncAutoStartControls();
  g_window.autoStartBanner.clear();
  InvalidateWindow(true);
}

void SetPreCount(Line line) {
  const std::optional<int> beats = ReadIntField(line, "beats");
  if (beats && (*beats == 0 || *beats == 4 || *beats == 8)) {
    g_window.preCountBeats = *beats;
    SyncPreCountButtons();
  }
  BroadcastRemoteState();
}

struct Command {
  std::string_view name;
  void (*run)(Line line);
  // The window disables this action while music plays as the rule says; then a phone cannot do it
  // either. Empty for the actions that stay free, whatever plays.
  std::optional<GuardedAction> guard = std::nullopt;
};

constexpr std::optional<GuardedAction> kLeaveShow = GuardedAction::LeaveShow;
constexpr std::optional<GuardedAction> kEditSetlist = GuardedAction::EditSetlist;
constexpr std::optional<GuardedAction> kPractiseChoice = GuardedAction::PractiseChoice;

const Command kCommands[] = {
    {"PING", [](Line) {}},
    {"REQUEST_STATE", [](Line) { PractiseTail(); }},
    {"MODE_MENU", [](Line) { EnterModeSelect(); }},
    {"OPEN_ABOUT", [](Line) { EnterAboutPage(); }},
    {"OPEN_OPTIONS",
     [](Line) {
       EnterOptionsPage();
       BroadcastRemoteState();
     }},
    {"OPTIONS_LIVE_MARKERS", [](Line line) { SetDisplayOption(g_window.showMarkerNames, line); }},
    {"OPTIONS_TIME_SIG_BPM", [](Line line) { SetDisplayOption(g_window.showTimeSigBpm, line); }},
    {"EXIT_OPTIONS", [](Line) { EnterModeSelect(); }},
    {"CLOSE_PLUGIN", [](Line) { DestroyInterface(); }},
    {"OPEN_LIVE_SETUP", [](Line) { EnterSetupPage(); }, kLeaveShow},
    {"EXIT_MODE",
     [](Line) {
       if (g_window.callbacks.OnExitMode)
         g_window.callbacks.OnExitMode();
       else
         EnterModeSelect();
     },
     kLeaveShow},
    {"MODE_LIVE", [](Line) { RunCallback(g_window.callbacks.OnLiveMode); }},
    {"MODE_PRACTISE", [](Line) { RunCallback(g_window.callbacks.OnPractiseMode); }},
    {"MODE_SOUND_CHECK", [](Line) { RunCallback(g_window.callbacks.OnSoundCheckMode); }},
    {"LIVE_PLAY_NEXT", [](Line) { PlayNext(); }},
    {"LIVE_STOP",
     [](Line) {
       StopLive();
       LiveTail();
     }},
    {"LIVE_REPLAY",
     [](Line) {
       PlayCurrent();
       LiveTail();
     },
     GuardedAction::ChooseSong},
    {"LIVE_START_SHOW", [](Line) { StartShow(); }, GuardedAction::StartShow},
    {"LIVE_END_SHOW",
     [](Line) {
       EndShow();
       PublishSnapshot();
       EnterLivePage();
       RefreshFromEngine();
       BroadcastRemoteState();
     }},
    {"LIVE_SELECT",
     [](Line line) {
       if (const std::optional<int> index = ReadIntField(line, "index"))
         RunCallback(g_window.callbacks.OnSelectSong, *index);
     },
     GuardedAction::ChooseSong},
    {"SETUP_ADD_REGION",
     [](Line line) {
       if (const std::optional<int> regionId = ReadIntField(line, "regionId"))
         if (AddSong(g_setlist, *regionId)) SetlistTail();
     },
     kEditSetlist},
    {"SETUP_ADD_PAUSE",
     [](Line) {
       AddPause(g_setlist);
       SetlistTail();
     },
     kEditSetlist},
    {"SETUP_REMOVE", [](Line line) { EditSetlistAt(RemoveItem, line); }, kEditSetlist},
    {"SETUP_MOVE_UP", [](Line line) { EditSetlistAt(MoveItemUp, line); }, kEditSetlist},
    {"SETUP_MOVE_DOWN", [](Line line) { EditSetlistAt(MoveItemDown, line); }, kEditSetlist},
    {"SETUP_TOGGLE_AUTOSTART", [](Line line) { EditSetlistAt(ToggleAutoStart, line); }, kEditSetlist},
    {"SETUP_DURATION",
     [](Line line) {
       if (const std::optional<int> minutes = ReadIntField(line, "minutes"))
         if (SetShowDurationMinutes(*minutes)) LiveTail();
     },
     kEditSetlist},
    {"SETUP_AUTOSTART_SHOW",
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, "enabled")) SetAutoStartEnabled(*enabled);
     },
     kEditSetlist},
    {"SETUP_AUTOSTART_TIME", SetAutoStartTime, kEditSetlist},
    {"PROJECT_TRACK_MUTE", [](Line line) { SetTrackState(SetTrackMute, "muted", line); }},
    {"PROJECT_TRACK_SOLO", [](Line line) { SetTrackState(SetTrackSolo, "soloed", line); }},
    {"PRACTISE_PLAY",
     [](Line) {
       RunCallback(g_window.callbacks.OnPractisePlay);
       PractiseTail();
     },
     kPractiseChoice},
    {"PRACTISE_STOP",
     [](Line) {
       RunCallback(g_window.callbacks.OnPractiseStop);
       PractiseTail();
     },
     GuardedAction::PractiseStop},
    {"PRACTISE_LOOP",
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, "enabled")) SetLoop(*enabled);
       BroadcastRemoteState();
     },
     kPractiseChoice},
    {"PRACTISE_REGION", [](Line line) { PractiseIndexCommand(SelectPractiseSong, line); }, kPractiseChoice},
    {"PRACTISE_START", [](Line line) { PractiseIndexCommand(SetPractiseStart, line); }, kPractiseChoice},
    {"PRACTISE_STOP_POINT", [](Line line) { PractiseIndexCommand(SetPractiseStop, line); }, kPractiseChoice},
    {"PRACTISE_PRECOUNT", SetPreCount, kPractiseChoice},
    {"PRACTISE_RATE",
     [](Line line) {
       if (const std::optional<double> rate = ReadNumberField(line, "rate")) SetPractiseRate(*rate);
       BroadcastRemoteState();
     },
     GuardedAction::PractiseRate},
};

}  // namespace

void HandleRemoteCommand(const std::string& line) {
  const std::optional<std::string> name = ReadStringField(line, "cmd");
  if (!name || name->empty()) return;
  for (const Command& command : kCommands) {
    if (command.name != *name) continue;
    // Refused without a word, as every refusal towards a phone; the next state line shows nothing changed.
    if (command.guard && !Allowed(*command.guard, CurrentMusic())) return;
    // Whoever sent the command is at the phone, not at this screen: a refusal stays silent and
    // shows only through the next state line.
    ScopedSilentMessages silent;
    command.run(line);
    return;
  }
}
