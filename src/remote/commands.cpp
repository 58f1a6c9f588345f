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
#include "show/snapshot.h"

namespace {

using Line = std::string_view;

// The display options: the views follow the new value.
void SetDisplayOption(void (*set)(bool), Line line) {
  if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) set(*enabled);
}

void EditSetlistAt(RowEdit edit, Line line) {
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) EditSetlistRow(edit, *index);
}

void SetTrackState(bool (*set)(int, bool), const char* stateKey, Line line) {
  const std::optional<int> trackIndex = ReadIntField(line, kTrackIndexKey);
  const std::optional<bool> state = ReadBoolField(line, stateKey);
  if (trackIndex && state) set(*trackIndex, *state);
}

// Commands whose argument is one integer `index` handed to a practise setter.
template <typename Setter>
void PractiseIndexCommand(Setter setter, Line line) {
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) setter(*index);
}

void AutoStartTimeCommand(Line line) {
  const std::optional<int> hour = ReadIntField(line, kHourKey);
  const std::optional<int> minute = ReadIntField(line, kMinuteKey);
  if (hour && minute) SetAutoStartTime(*hour, *minute);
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

constexpr Handler kHandlers[] = {
    {CommandId::Ping, [](Line) {}},
    // The server takes it as it arrives: it switches that phone to the compact messages.
    {CommandId::CompactState, [](Line) {}},
    {CommandId::RequestState, [](Line) { PublishSnapshot(); }},
    {CommandId::ModeMenu, [](Line) { EnterModeSelect(); }, kChangePage},
    {CommandId::OpenAbout, [](Line) { EnterAboutPage(); }, kChangePage},
    {CommandId::OpenOptions, [](Line) { EnterOptionsPage(); }, kChangePage},
    {CommandId::OptionsLiveMarkers, [](Line line) { SetDisplayOption(SetShowMarkerNames, line); }},
    {CommandId::OptionsTimeSigBpm, [](Line line) { SetDisplayOption(SetShowTimeSigBpm, line); }},
    {CommandId::ExitOptions, [](Line) { EnterModeSelect(); }, kChangePage},
    {CommandId::ClosePlugin, [](Line) { CloseWindow(); }},
    {CommandId::OpenLiveSetup, [](Line) { OpenSetup(); }, kLeaveShow},
    {CommandId::ExitMode, [](Line) { ExitModeFromPhone(); }, kLeaveShow},
    {CommandId::ModeLive, [](Line) { OpenLiveMode(); }, GuardedAction::OpenLive},
    {CommandId::ModePractise, [](Line) { OpenPractiseMode(); }, kChangePage},
    {CommandId::ModeSoundCheck, [](Line) { OpenSoundCheck(); }, kChangePage},
    {CommandId::LivePlayNext, [](Line) { PlayNextSong(); }, GuardedAction::PlayNext},
    {CommandId::LiveStop, [](Line) { StopSong(); }},
    {CommandId::LiveReplay, [](Line) { PlayCurrentSong(); }, GuardedAction::ChooseSong},
    {CommandId::LiveStartShow, [](Line) { StartShowFromTheTop(); }, GuardedAction::StartShow},
    {CommandId::LiveEndShow, [](Line) { EndTheShow(); }, GuardedAction::OpenLive},  // it shows the live page
    {CommandId::LiveSelect,
     [](Line line) {
       if (const std::optional<int> index = ReadIntField(line, kIndexKey)) SelectSong(*index);
     },
     GuardedAction::ChooseSong},
    {CommandId::SetupAddRegion,
     [](Line line) {
       if (const std::optional<int> regionId = ReadIntField(line, kRegionIdKey)) AddSongToSetlist(*regionId);
     },
     kEditSetlist},
    {CommandId::SetupAddPause, [](Line) { AddPauseToSetlist(); }, kEditSetlist},
    {CommandId::SetupRemove, [](Line line) { EditSetlistAt(RowEdit::Remove, line); }, kEditSetlist},
    {CommandId::SetupMoveUp, [](Line line) { EditSetlistAt(RowEdit::MoveUp, line); }, kEditSetlist},
    {CommandId::SetupMoveDown, [](Line line) { EditSetlistAt(RowEdit::MoveDown, line); }, kEditSetlist},
    {CommandId::SetupToggleAutoStart, [](Line line) { EditSetlistAt(RowEdit::ToggleAutoStart, line); },
     kEditSetlist},
    {CommandId::SetupDuration,
     [](Line line) {
       if (const std::optional<int> minutes = ReadIntField(line, kMinutesKey))
         SetShowDurationMinutes(*minutes);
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
    {CommandId::PractisePlay, [](Line) { PractisePlay(); }, kPractiseChoice},
    {CommandId::PractiseStop, [](Line) { PractiseStop(); }, GuardedAction::PractiseStop},
    {CommandId::PractiseLoop,
     [](Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) SetLoop(*enabled);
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
       if (const std::optional<int> beats = ReadIntField(line, kBeatsKey)) SetPreCount(*beats);
     },
     kPractiseChoice},
    {CommandId::PractiseRate,
     [](Line line) {
       if (const std::optional<double> rate = ReadNumberField(line, kRateKey)) SetPractiseRate(*rate);
     },
     GuardedAction::PractiseRate},
    {CommandId::ReadyFix,
     [](Line line) {
       const std::optional<int> fix = ReadIntField(line, kFixKey);
       // The page's numbers of the fixes; any other number fixes nothing.
       if (fix && *fix > static_cast<int>(ReadyFix::None) && *fix <= static_cast<int>(ReadyFix::MetronomeOff))
         FixReadyIssue(static_cast<ReadyFix>(*fix));
     },
     GuardedAction::ReadyFix},
};

const Handler* FindHandler(CommandId command) {
  for (const Handler& handler : kHandlers)
    if (handler.command == command) return &handler;
  return nullptr;
}

}  // namespace

void HandleRemoteCommand(AppState& app, const std::string& line) {
  const std::optional<std::string> name = ReadStringField(line, kCommandKey);
  if (!name) return;
  const CommandEntry* command = FindCommand(*name);
  if (command == nullptr) return;
  const Handler* handler = FindHandler(command->id);
  if (handler == nullptr) return;
  // Refused without a word, as every refusal towards a phone: whoever sent the command is at the phone,
  // not at this screen, and the next state line shows that nothing changed. So is what an operation
  // says of a refusal; the views redraw from the state after the tick.
  if (handler->guard && !Allowed(*handler->guard, CurrentMusic())) return;
  app.ui.actionPerformed = true;
  handler->run(line);
}

std::vector<CommandId> HandledCommands() {
  std::vector<CommandId> commands;
  for (const Handler& handler : kHandlers) commands.push_back(handler.command);
  return commands;
}
