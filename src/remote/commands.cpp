#include "remote/commands.h"

#include <optional>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "app/ready_check.h"
#include "remote/command_fields.h"
#include "remote/protocol.h"
#include "remote/remote_control.h"
#include "show/snapshot.h"

namespace {

using Line = std::string_view;

// The display options: the views follow the new value.
void SetDisplayOption(void (*set)(AppState&, bool), Line line) {
  if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) set(TheApp(), *enabled);
  BroadcastRemoteState();
}

void EditSetlistAt(RowEdit edit, Line line) {
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) EditSetlistRow(TheApp(), edit, *index);
}

void SetTrackState(bool (*set)(AppState&, int, bool), const char* stateKey, Line line) {
  const std::optional<int> trackIndex = ReadIntField(line, kTrackIndexKey);
  const std::optional<bool> state = ReadBoolField(line, stateKey);
  if (trackIndex && state) set(TheApp(), *trackIndex, *state);
}

// Commands whose argument is one integer `index` handed to a practise setter, then broadcast.
template <typename Setter>
void PractiseIndexCommand(Setter setter, Line line) {
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) setter(TheApp(), *index);
  BroadcastRemoteState();
}

void AutoStartTimeCommand(Line line) {
  const std::optional<int> hour = ReadIntField(line, kHourKey);
  const std::optional<int> minute = ReadIntField(line, kMinuteKey);
  if (hour && minute) SetAutoStartTime(TheApp(), *hour, *minute);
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
constexpr std::optional<GuardedAction> kChangePage = GuardedAction::ChangePage;
constexpr std::optional<GuardedAction> kEditSetlist = GuardedAction::EditSetlist;
constexpr std::optional<GuardedAction> kPractiseChoice = GuardedAction::PractiseChoice;

const Handler kHandlers[] = {
    {CommandId::Ping, [](Line) {}},
    // The server takes it as it arrives: it switches that phone to the compact messages.
    {CommandId::CompactState, [](Line) {}},
    {CommandId::RequestState,
     [](Line) {
       PublishSnapshot(TheApp().show);
       BroadcastRemoteState();
     }},
    {CommandId::ModeMenu, [](Line) { EnterModeSelect(TheApp()); }, kChangePage},
    {CommandId::OpenAbout, [](Line) { EnterAboutPage(TheApp()); }, kChangePage},
    {CommandId::OpenOptions,
     [](Line) {
       EnterOptionsPage(TheApp());
       BroadcastRemoteState();
     },
     kChangePage},
    {CommandId::OptionsLiveMarkers, [](Line line) { SetDisplayOption(SetShowMarkerNames, line); }},
    {CommandId::OptionsTimeSigBpm, [](Line line) { SetDisplayOption(SetShowTimeSigBpm, line); }},
    {CommandId::ExitOptions, [](Line) { EnterModeSelect(TheApp()); }, kChangePage},
    {CommandId::ClosePlugin, [](Line) { CloseWindow(TheApp()); }},
    {CommandId::OpenLiveSetup, [](Line) { OpenSetup(TheApp()); }, kLeaveShow},
    {CommandId::ExitMode, [](Line) { ExitModeFromPhone(TheApp()); }, kLeaveShow},
    {CommandId::ModeLive, [](Line) { OpenLiveMode(TheApp()); }, GuardedAction::OpenLive},
    {CommandId::ModePractise, [](Line) { OpenPractiseMode(TheApp()); }, kChangePage},
    {CommandId::ModeSoundCheck, [](Line) { OpenSoundCheck(TheApp()); }, kChangePage},
    {CommandId::LivePlayNext, [](Line) { PlayNextSong(TheApp()); }, GuardedAction::PlayNext},
    {CommandId::LiveStop,
     [](Line) {
       StopSong(TheApp());
       BroadcastRemoteState();
     }},
    {CommandId::LiveReplay,
     [](Line) {
       PlayCurrentSong(TheApp());
       BroadcastRemoteState();
     },
     GuardedAction::ChooseSong},
    {CommandId::LiveStartShow, [](Line) { StartShowFromTheTop(TheApp()); }, GuardedAction::StartShow},
    {CommandId::LiveEndShow,
     [](Line) {
       EndTheShow(TheApp());
       BroadcastRemoteState();
     },
     GuardedAction::OpenLive},  // it shows the live page
    {CommandId::LiveSelect,
     [](Line line) {
       if (const std::optional<int> index = ReadIntField(line, kIndexKey)) SelectSong(TheApp(), *index);
     },
     GuardedAction::ChooseSong},
    {CommandId::SetupAddRegion,
     [](Line line) {
       if (const std::optional<int> regionId = ReadIntField(line, kRegionIdKey))
         AddSongToSetlist(TheApp(), *regionId);
     },
     kEditSetlist},
    {CommandId::SetupAddPause, [](Line) { AddPauseToSetlist(TheApp()); }, kEditSetlist},
    {CommandId::SetupRemove, [](Line line) { EditSetlistAt(RowEdit::Remove, line); }, kEditSetlist},
    {CommandId::SetupMoveUp, [](Line line) { EditSetlistAt(RowEdit::MoveUp, line); }, kEditSetlist},
    {CommandId::SetupMoveDown, [](Line line) { EditSetlistAt(RowEdit::MoveDown, line); }, kEditSetlist},
    {CommandId::SetupToggleAutoStart, [](Line line) { EditSetlistAt(RowEdit::ToggleAutoStart, line); },
     kEditSetlist},
    {CommandId::SetupDuration,
     [](Line line) {
       if (const std::optional<int> minutes = ReadIntField(line, kMinutesKey))
         if (SetShowDurationMinutes(TheApp(), *minutes)) BroadcastRemoteState();
     },
     kEditSetlist},
    {CommandId::SetupAutoStartShow,
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey))
         SetAutoStartEnabled(TheApp(), *enabled);
     },
     kEditSetlist},
    {CommandId::SetupAutoStartTime, AutoStartTimeCommand, kEditSetlist},
    {CommandId::ProjectTrackMute, [](Line line) { SetTrackState(MuteTrack, kMutedKey, line); }},
    {CommandId::ProjectTrackSolo, [](Line line) { SetTrackState(SoloTrack, kSoloedKey, line); }},
    {CommandId::PractisePlay,
     [](Line) {
       PractisePlay(TheApp());
       BroadcastRemoteState();
     },
     kPractiseChoice},
    {CommandId::PractiseStop,
     [](Line) {
       PractiseStop(TheApp());
       BroadcastRemoteState();
     },
     GuardedAction::PractiseStop},
    {CommandId::PractiseLoop,
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) SetLoop(TheApp(), *enabled);
       BroadcastRemoteState();
     },
     kPractiseChoice},
    {CommandId::PractiseRegion, [](Line line) { PractiseIndexCommand(SelectPractiseSong, line); },
     kPractiseChoice},
    {CommandId::PractiseStart, [](Line line) { PractiseIndexCommand(SetPractiseStart, line); },
     kPractiseChoice},
    {CommandId::PractiseStopPoint, [](Line line) { PractiseIndexCommand(SetPractiseStop, line); },
     kPractiseChoice},
    {CommandId::PractisePrecount,
     [](Line line) {
       if (const std::optional<int> beats = ReadIntField(line, kBeatsKey)) SetPreCount(TheApp(), *beats);
       BroadcastRemoteState();
     },
     kPractiseChoice},
    {CommandId::PractiseRate,
     [](Line line) {
       if (const std::optional<double> rate = ReadNumberField(line, kRateKey))
         SetPractiseRate(TheApp(), *rate);
       BroadcastRemoteState();
     },
     GuardedAction::PractiseRate},
    {CommandId::ReadyFix,
     [](Line line) {
       const std::optional<int> fix = ReadIntField(line, kFixKey);
       // The page's numbers of the fixes; any other number fixes nothing.
       if (fix && *fix > static_cast<int>(ReadyFix::None) && *fix <= static_cast<int>(ReadyFix::MetronomeOff))
         FixReadyIssue(TheApp(), static_cast<ReadyFix>(*fix));
     },
     GuardedAction::ReadyFix},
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
  const CommandEntry* command = FindCommand(*name);
  if (command == nullptr) return;
  const Handler* handler = FindHandler(command->id);
  if (handler == nullptr) return;
  // Refused without a word, as every refusal towards a phone: whoever sent the command is at the phone,
  // not at this screen, and the next state line shows that nothing changed. So is what an operation
  // says of a refusal; the views redraw from the state after the tick.
  if (handler->guard && !Allowed(*handler->guard, CurrentMusic(TheApp()))) return;
  TheApp().ui.actionPerformed = true;
  handler->run(line);
}

std::vector<CommandId> HandledCommands() {
  std::vector<CommandId> commands;
  for (const Handler& handler : kHandlers) commands.push_back(handler.command);
  return commands;
}
