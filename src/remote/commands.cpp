/*
 * Turns one received line into one call on the application. HandleRemoteCommand reads the
 * command's name, gets its id from FindCommand and looks that id up in kHandlers, the table that
 * pairs an id with a function and an optional guard. When the guard allows the action for the
 * current music, the function gets the whole line and reads its own arguments from it. An argument
 * that cannot be read means the operation is not called, so no default value ever stands in for
 * it. The helpers above the table serve entries whose arguments have the same shape.
 */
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
void SetDisplayOption(AppState& app, void (*set)(AppState&, bool), Line line) {
  // The optional is tested for presence, not for its value: an explicit false reaches the setter
  // as false, while a line without the key changes nothing.
  if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) set(app, *enabled);
}

// One reader for the four row edits, which differ only in the RowEdit they pass. Only the presence
// of the index is decided here; the number goes on as sent.
void EditSetlistAt(AppState& app, RowEdit edit, Line line) {
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) EditSetlistRow(app, edit, *index);
}

// Mute and solo share this; only the setter and the key of the wanted state differ. The line
// carries the state itself, not a toggle, so the same line arriving twice asks for the same state.
// The setter's bool result is dropped, since nothing is answered.
void SetTrackState(AppState& app, bool (*set)(AppState&, int, bool), const char* stateKey, Line line) {
  const std::optional<int> trackIndex = ReadIntField(line, kTrackIndexKey);
  const std::optional<bool> state = ReadBoolField(line, stateKey);
  if (trackIndex && state) set(app, *trackIndex, *state);
}

// Commands whose argument is one integer `index` handed to a practise setter.
template <typename Setter>
void PractiseIndexCommand(AppState& app, Setter setter, Line line) {
  // The setter's type is a template parameter, so its return type does not matter here; whatever
  // it returns is dropped.
  if (const std::optional<int> index = ReadIntField(line, kIndexKey)) setter(app, *index);
}

// Both parts or nothing: a line with hour 20 and no readable minute leaves the start time as it
// was, rather than pairing the new hour with a guessed minute.
void AutoStartTimeCommand(AppState& app, Line line) {
  const std::optional<int> hour = ReadIntField(line, kHourKey);
  const std::optional<int> minute = ReadIntField(line, kMinuteKey);
  if (hour && minute) SetAutoStartTime(app, *hour, *minute);
}

// What one command of the protocol's table does.
struct Handler {
  CommandId command;
  // A plain function pointer, which a lambda converts to only while it captures nothing. That lets
  // the table be constexpr, and a handler gets all it works on through its two arguments.
  void (*run)(AppState& app, Line line);
  // The window disables this action while music plays as the rule says; then a phone cannot do it
  // either. Empty for the actions that stay free, whatever plays.
  std::optional<GuardedAction> guard = std::nullopt;
};

// Guards shared by several entries, already in the optional type of Handler::guard.
constexpr std::optional<GuardedAction> kLeaveShow = GuardedAction::LeaveShow;
constexpr std::optional<GuardedAction> kChangePage = GuardedAction::ChangePage;
constexpr std::optional<GuardedAction> kEditSetlist = GuardedAction::EditSetlist;
constexpr std::optional<GuardedAction> kPractiseChoice = GuardedAction::PractiseChoice;

// One entry for each command: FindHandler stops at the first match, so a second entry with the
// same id would never run. An entry that ends without a guard runs whatever plays, as LiveStop
// does. The order matters only to HandledCommands, which passes it on.
constexpr Handler kHandlers[] = {
    {CommandId::Ping, [](AppState&, Line) {}},
    // The server takes it as it arrives: it switches that phone to the compact messages.
    {CommandId::CompactState, [](AppState&, Line) {}},
    {CommandId::RequestState, [](AppState& app, Line) { PublishSnapshot(app.show); }},
    {CommandId::ModeMenu, [](AppState& app, Line) { EnterModeSelect(app); }, kChangePage},
    {CommandId::OpenAbout, [](AppState& app, Line) { EnterAboutPage(app); }, kChangePage},
    {CommandId::OpenOptions, [](AppState& app, Line) { EnterOptionsPage(app); }, kChangePage},
    {CommandId::OptionsLiveMarkers, [](AppState& app, Line line) { SetDisplayOption(app, SetShowMarkerNames, line); }},
    {CommandId::OptionsTimeSigBpm, [](AppState& app, Line line) { SetDisplayOption(app, SetShowTimeSigBpm, line); }},
    {CommandId::ExitOptions, [](AppState& app, Line) { EnterModeSelect(app); }, kChangePage},
    {CommandId::ClosePlugin, [](AppState& app, Line) { CloseWindow(app); }},
    {CommandId::OpenLiveSetup, [](AppState& app, Line) { OpenSetup(app); }, kLeaveShow},
    {CommandId::ExitMode, [](AppState& app, Line) { ExitModeFromPhone(app); }, kLeaveShow},
    {CommandId::ModeLive, [](AppState& app, Line) { OpenLiveMode(app); }, GuardedAction::OpenLive},
    {CommandId::ModePractise, [](AppState& app, Line) { OpenPractiseMode(app); }, kChangePage},
    {CommandId::ModeSoundCheck, [](AppState& app, Line) { OpenSoundCheck(app); }, kChangePage},
    {CommandId::LivePlayNext, [](AppState& app, Line) { PlayNextSong(app); }, GuardedAction::PlayNext},
    {CommandId::LiveStop, [](AppState& app, Line) { StopSong(app); }},
    {CommandId::LiveReplay, [](AppState& app, Line) { PlayCurrentSong(app); }, GuardedAction::ChooseSong},
    {CommandId::LiveStartShow, [](AppState& app, Line) { StartShowFromTheTop(app); }, GuardedAction::StartShow},
    {CommandId::LiveEndShow, [](AppState& app, Line) { EndTheShow(app); }, GuardedAction::OpenLive},  // it shows the live page
    {CommandId::LiveSelect,
     [](AppState& app, Line line) {
       // Index 0 passes this test, because it asks whether a number was read and not whether it is
       // nonzero.
       if (const std::optional<int> index = ReadIntField(line, kIndexKey)) SelectSong(app, *index);
     },
     GuardedAction::ChooseSong},
    {CommandId::SetupAddRegion,
     [](AppState& app, Line line) {
       // Takes a region id, unlike the row edits below, which take an index.
       if (const std::optional<int> regionId = ReadIntField(line, kRegionIdKey)) AddSongToSetlist(app, *regionId);
     },
     kEditSetlist},
    {CommandId::SetupAddPause, [](AppState& app, Line) { AddPauseToSetlist(app); }, kEditSetlist},
    {CommandId::SetupRemove, [](AppState& app, Line line) { EditSetlistAt(app, RowEdit::Remove, line); }, kEditSetlist},
    {CommandId::SetupMoveUp, [](AppState& app, Line line) { EditSetlistAt(app, RowEdit::MoveUp, line); }, kEditSetlist},
    {CommandId::SetupMoveDown, [](AppState& app, Line line) { EditSetlistAt(app, RowEdit::MoveDown, line); }, kEditSetlist},
    {CommandId::SetupToggleAutoStart, [](AppState& app, Line line) { EditSetlistAt(app, RowEdit::ToggleAutoStart, line); },
     kEditSetlist},
    {CommandId::SetupDuration,
     [](AppState& app, Line line) {
       if (const std::optional<int> minutes = ReadIntField(line, kMinutesKey))
         SetShowDurationMinutes(app, *minutes);
     },
     kEditSetlist},
    {CommandId::SetupAutoStartShow,
     [](AppState& app, Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey))
         SetAutoStartEnabled(app, *enabled);
     },
     kEditSetlist},
    {CommandId::SetupAutoStartTime, AutoStartTimeCommand, kEditSetlist},
    {CommandId::ProjectTrackMute, [](AppState& app, Line line) { SetTrackState(app, MuteTrack, kMutedKey, line); }},
    {CommandId::ProjectTrackSolo, [](AppState& app, Line line) { SetTrackState(app, SoloTrack, kSoloedKey, line); }},
    {CommandId::PractisePlay, [](AppState& app, Line) { PractisePlay(app); }, kPractiseChoice},
    {CommandId::PractiseStop, [](AppState& app, Line) { PractiseStop(app); }, GuardedAction::PractiseStop},
    {CommandId::PractiseLoop,
     [](AppState& app, Line line) {
       if (const std::optional<bool> enabled = ReadBoolField(line, kEnabledKey)) SetLoop(app, *enabled);
     },
     kPractiseChoice},
    {CommandId::PractiseRegion, [](AppState& app, Line line) { PractiseIndexCommand(app, SelectPractiseSong, line); },
     kPractiseChoice},
    {CommandId::PractiseStart, [](AppState& app, Line line) { PractiseIndexCommand(app, SetPractiseStart, line); },
     kPractiseChoice},
    {CommandId::PractiseStopPoint, [](AppState& app, Line line) { PractiseIndexCommand(app, SetPractiseStop, line); },
     kPractiseChoice},
    {CommandId::PractisePrecount,
     [](AppState& app, Line line) {
       if (const std::optional<int> beats = ReadIntField(line, kBeatsKey)) SetPreCount(app, *beats);
     },
     kPractiseChoice},
    {CommandId::PractiseRate,
     [](AppState& app, Line line) {
       // Read as a double to keep the fraction: for 0.75 ReadIntField would stop at the point and
       // give 0.
       if (const std::optional<double> rate = ReadNumberField(line, kRateKey)) SetPractiseRate(app, *rate);
     },
     GuardedAction::PractiseRate},
    {CommandId::ReadyFix,
     [](AppState& app, Line line) {
       // Both bounds are tested before the cast, so no number outside them becomes a ReadyFix.
       // MetronomeOff has to stay the highest value of the enumeration: a fix added after it would
       // be ignored here until the upper bound moves.
       const std::optional<int> fix = ReadIntField(line, kFixKey);
       // The page's numbers of the fixes; any other number fixes nothing.
       if (fix && *fix > static_cast<int>(ReadyFix::None) && *fix <= static_cast<int>(ReadyFix::MetronomeOff))
         FixReadyIssue(app, static_cast<ReadyFix>(*fix));
     },
     GuardedAction::ReadyFix},
};

// A linear search; the pointer leads into the constant table, so it stays valid and nobody has to
// free it.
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
  // Being in the protocol's table does not imply having an entry here; an id without one ends as
  // quietly as an unknown name.
  const Handler* handler = FindHandler(command->id);
  if (handler == nullptr) return;
  // Refused without a word, as every refusal towards a phone: whoever sent the command is at the phone,
  // not at this screen, and the next state line shows that nothing changed. So is what an operation
  // says of a refusal; the views redraw from the state after the tick.
  if (handler->guard && !Allowed(*handler->guard, CurrentMusic(app))) return;
  // Set after the guard, so a refused command leaves the flag alone, and before the call, so the
  // flag is already up while the operation runs. It does not tell that something changed: a ping
  // sets it too, and so does a command whose arguments cannot be read.
  app.ui.actionPerformed = true;
  handler->run(app, line);
}

// Built from kHandlers at each call, so it cannot drift from what HandleRemoteCommand is able to
// run.
std::vector<CommandId> HandledCommands() {
  std::vector<CommandId> commands;
  for (const Handler& handler : kHandlers) commands.push_back(handler.command);
  return commands;
}
