#include "remote/commands.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "host/host_api.h"
#include "practise/practise_engine.h"
#include "project/project_dirty.h"
#include "project/tracks.h"
#include "project/transport.h"
#include "remote/command_fields.h"
#include "remote/protocol.h"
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
  if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) {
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
  if (const std::optional<int> index = ReadIntField(line, kIndexKey))
    if (edit(TheShow().setlist, *index)) SetlistTail();
}

void SetTrackState(bool (*set)(int, bool), const char* stateKey, Line line) {
  const std::optional<int> trackIndex = ReadIntField(line, kTrackIndexKey);
  const std::optional<bool> state = ReadBoolField(line, stateKey);
  if (!trackIndex || !state) return;
  if (set(*trackIndex, *state)) MarkCurrentProjectDirty();
  EnterSoundCheckPage();
}

// Commands whose argument is one integer `index` handed to a practise setter, then broadcast.
template <typename Setter>
void PractiseIndexCommand(Setter setter, Line line) {
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) setter(*index);
  BroadcastRemoteState();
}

void AutoStartTimeCommand(Line line) {
  const std::optional<int> hour = ReadIntField(line, kHourKey);
  const std::optional<int> minute = ReadIntField(line, kMinuteKey);
  if (hour && minute) SetAutoStartTime(*hour, *minute);
}

void SetPreCount(Line line) {
  const std::optional<int> beats = ReadIntField(line, kBeatsKey);
  if (beats && (*beats == 0 || *beats == 4 || *beats == 8)) {
    TheInterface().preCountBeats = *beats;
    SyncPreCountButtons();
  }
  BroadcastRemoteState();
}

// What one command of the protocol's table does.
struct Handler {
  CommandId command;
  void (*run)(Line line);
  // The window disables this action while music plays as the rule says; then a phone cannot do it
  // either. Empty for the actions that stay free, whatever plays.
  std::optional<GuardedAction> guard = std::nullopt;
};

constexpr std::optional<GuardedAction> kLeaveShow = GuardedAction::LeaveShow;
constexpr std::optional<GuardedAction> kEditSetlist = GuardedAction::EditSetlist;
constexpr std::optional<GuardedAction> kPractiseChoice = GuardedAction::PractiseChoice;

const Handler kHandlers[] = {
    {CommandId::Ping, [](Line) {}},
    {CommandId::RequestState, [](Line) { PractiseTail(); }},
    {CommandId::ModeMenu, [](Line) { EnterModeSelect(); }},
    {CommandId::OpenAbout, [](Line) { EnterAboutPage(); }},
    {CommandId::OpenOptions,
     [](Line) {
       EnterOptionsPage();
       BroadcastRemoteState();
     }},
    {CommandId::OptionsLiveMarkers,
     [](Line line) { SetDisplayOption(TheInterface().showMarkerNames, line); }},
    {CommandId::OptionsTimeSigBpm, [](Line line) { SetDisplayOption(TheInterface().showTimeSigBpm, line); }},
    {CommandId::ExitOptions, [](Line) { EnterModeSelect(); }},
    {CommandId::ClosePlugin, [](Line) { DestroyInterface(); }},
    {CommandId::OpenLiveSetup, [](Line) { EnterSetupPage(); }, kLeaveShow},
    {CommandId::ExitMode, [](Line) { ExitMode(); }, kLeaveShow},
    {CommandId::ModeLive, [](Line) { OpenLiveMode(); }},
    {CommandId::ModePractise, [](Line) { OpenPractiseMode(); }},
    {CommandId::ModeSoundCheck, [](Line) { OpenSoundCheck(); }},
    {CommandId::LivePlayNext, [](Line) { PlayNextSong(); }},
    {CommandId::LiveStop,
     [](Line) {
       StopSong();
       LiveTail();
     }},
    {CommandId::LiveReplay,
     [](Line) {
       PlayCurrentSong();
       LiveTail();
     },
     GuardedAction::ChooseSong},
    {CommandId::LiveStartShow, [](Line) { StartShowFromTheTop(); }, GuardedAction::StartShow},
    {CommandId::LiveEndShow,
     [](Line) {
       EndTheShow();
       PublishSnapshot();
       EnterLivePage();
       RefreshFromEngine();
       BroadcastRemoteState();
     }},
    {CommandId::LiveSelect,
     [](Line line) {
       if (const std::optional<int> index = ReadIntField(line, kIndexKey)) SelectSong(*index);
     },
     GuardedAction::ChooseSong},
    {CommandId::SetupAddRegion,
     [](Line line) {
       if (const std::optional<int> regionId = ReadIntField(line, kRegionIdKey))
         if (AddSong(TheShow().setlist, *regionId)) SetlistTail();
     },
     kEditSetlist},
    {CommandId::SetupAddPause,
     [](Line) {
       AddPause(TheShow().setlist);
       SetlistTail();
     },
     kEditSetlist},
    {CommandId::SetupRemove, [](Line line) { EditSetlistAt(RemoveItem, line); }, kEditSetlist},
    {CommandId::SetupMoveUp, [](Line line) { EditSetlistAt(MoveItemUp, line); }, kEditSetlist},
    {CommandId::SetupMoveDown, [](Line line) { EditSetlistAt(MoveItemDown, line); }, kEditSetlist},
    {CommandId::SetupToggleAutoStart, [](Line line) { EditSetlistAt(ToggleAutoStart, line); }, kEditSetlist},
    {CommandId::SetupDuration,
     [](Line line) {
       if (const std::optional<int> minutes = ReadIntField(line, kMinutesKey))
         if (SetShowDurationMinutes(*minutes)) LiveTail();
     },
     kEditSetlist},
    {CommandId::SetupAutoStartShow,
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey))
         SetAutoStartEnabled(*enabled);
     },
     kEditSetlist},
    {CommandId::SetupAutoStartTime, AutoStartTimeCommand, kEditSetlist},
    {CommandId::ProjectTrackMute, [](Line line) { SetTrackState(MuteTrack, kMutedKey, line); }},
    {CommandId::ProjectTrackSolo, [](Line line) { SetTrackState(SoloTrack, kSoloedKey, line); }},
    {CommandId::PractisePlay,
     [](Line) {
       PractisePlay();
       PractiseTail();
     },
     kPractiseChoice},
    {CommandId::PractiseStop,
     [](Line) {
       PractiseStop();
       PractiseTail();
     },
     GuardedAction::PractiseStop},
    {CommandId::PractiseLoop,
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) SetLoop(*enabled);
       BroadcastRemoteState();
     },
     kPractiseChoice},
    {CommandId::PractiseRegion, [](Line line) { PractiseIndexCommand(SelectPractiseSong, line); },
     kPractiseChoice},
    {CommandId::PractiseStart, [](Line line) { PractiseIndexCommand(SetPractiseStart, line); },
     kPractiseChoice},
    {CommandId::PractiseStopPoint, [](Line line) { PractiseIndexCommand(SetPractiseStop, line); },
     kPractiseChoice},
    {CommandId::PractisePrecount, SetPreCount, kPractiseChoice},
    {CommandId::PractiseRate,
     [](Line line) {
       if (const std::optional<double> rate = ReadNumberField(line, kRateKey)) SetPractiseRate(*rate);
       BroadcastRemoteState();
     },
     GuardedAction::PractiseRate},
};

const Handler* FindHandler(CommandId command) {
  for (const Handler& handler : kHandlers)
    if (handler.command == command) return &handler;
  return nullptr;
}

}  // namespace

void HandleRemoteCommand(const std::string& line) {
  const std::optional<std::string> name = ReadStringField(line, kCommandKey);
  if (!name) return;
  const CommandSpec* command = FindCommand(*name);
  if (command == nullptr) return;
  const Handler* handler = FindHandler(command->id);
  if (handler == nullptr) return;
  // Refused without a word, as every refusal towards a phone; the next state line shows nothing changed.
  if (handler->guard && !Allowed(*handler->guard, CurrentMusic())) return;
  // Whoever sent the command is at the phone, not at this screen: a refusal stays silent and
  // shows only through the next state line.
  ScopedSilentMessages silent;
  TheInterface().actionPerformed = true;
  handler->run(line);
}

std::vector<CommandId> HandledCommands() {
  std::vector<CommandId> commands;
  for (const Handler& handler : kHandlers) commands.push_back(handler.command);
  return commands;
}
