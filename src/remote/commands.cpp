#include "remote/commands.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/interface_state.h"
#include "app/operations.h"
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
#include "show/show_state.h"
#include "show/snapshot.h"
#include "ui/page_transitions.h"
#include "ui/window_hooks.h"

namespace {

using Line = std::string_view;

// A setlist edit from the phone is stored at once and brings the window to the editor, so the
// laptop shows what the phone changed.
void SetlistTail() {
  SaveSetlist(TheShow().setlist);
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
  UpdatePractiseStatus(HostPlayPosition(), ThePractise().active, ThePractise().playing);
  BroadcastRemoteState();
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
    if (edit(TheShow().setlist, *index)) SetlistTail();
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

void AutoStartTimeCommand(Line line) {
  const std::optional<int> hour = ReadIntField(line, "hour");
  const std::optional<int> minute = ReadIntField(line, "minute");
  if (hour && minute) SetAutoStartTime(*hour, *minute);
}

void SetPreCount(Line line) {
  const std::optional<int> beats = ReadIntField(line, "beats");
  if (beats && (*beats == 0 || *beats == 4 || *beats == 8)) {
    TheInterface().preCountBeats = *beats;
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
    {"OPTIONS_LIVE_MARKERS", [](Line line) { SetDisplayOption(TheInterface().showMarkerNames, line); }},
    {"OPTIONS_TIME_SIG_BPM", [](Line line) { SetDisplayOption(TheInterface().showTimeSigBpm, line); }},
    {"EXIT_OPTIONS", [](Line) { EnterModeSelect(); }},
    {"CLOSE_PLUGIN", [](Line) { DestroyInterface(); }},
    {"OPEN_LIVE_SETUP", [](Line) { EnterSetupPage(); }, kLeaveShow},
    {"EXIT_MODE", [](Line) { ExitMode(); }, kLeaveShow},
    {"MODE_LIVE", [](Line) { OpenLiveMode(); }},
    {"MODE_PRACTISE", [](Line) { OpenPractiseMode(); }},
    {"MODE_SOUND_CHECK", [](Line) { OpenSoundCheck(); }},
    {"LIVE_PLAY_NEXT", [](Line) { PlayNextSong(); }},
    {"LIVE_STOP",
     [](Line) {
       StopSong();
       LiveTail();
     }},
    {"LIVE_REPLAY",
     [](Line) {
       PlayCurrentSong();
       LiveTail();
     },
     GuardedAction::ChooseSong},
    {"LIVE_START_SHOW", [](Line) { StartShowFromTheTop(); }, GuardedAction::StartShow},
    {"LIVE_END_SHOW",
     [](Line) {
       EndTheShow();
       PublishSnapshot();
       EnterLivePage();
       RefreshFromEngine();
       BroadcastRemoteState();
     }},
    {"LIVE_SELECT",
     [](Line line) {
       if (const std::optional<int> index = ReadIntField(line, "index")) SelectSong(*index);
     },
     GuardedAction::ChooseSong},
    {"SETUP_ADD_REGION",
     [](Line line) {
       if (const std::optional<int> regionId = ReadIntField(line, "regionId"))
         if (AddSong(TheShow().setlist, *regionId)) SetlistTail();
     },
     kEditSetlist},
    {"SETUP_ADD_PAUSE",
     [](Line) {
       AddPause(TheShow().setlist);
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
    {"SETUP_AUTOSTART_TIME", AutoStartTimeCommand, kEditSetlist},
    {"PROJECT_TRACK_MUTE", [](Line line) { SetTrackState(MuteTrack, "muted", line); }},
    {"PROJECT_TRACK_SOLO", [](Line line) { SetTrackState(SoloTrack, "soloed", line); }},
    {"PRACTISE_PLAY",
     [](Line) {
       PractisePlay();
       PractiseTail();
     },
     kPractiseChoice},
    {"PRACTISE_STOP",
     [](Line) {
       PractiseStop();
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
