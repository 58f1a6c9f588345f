/*
 * Holds the command table and the lookups over it. A caller takes the name from a message to
 * FindCommand, hands the entry it gets to FindArgument to learn which type a key must have, and
 * can put that type into words with ArgumentTypeName. The table is filled once and is constant
 * afterwards, so the server's accept thread and the user-interface thread can read it without a
 * lock.
 */
#include "remote/protocol.h"

const std::vector<CommandEntry>& KnownCommands() {
  constexpr ArgumentType kInt = ArgumentType::Integer;
  constexpr ArgumentType kBool = ArgumentType::Boolean;
  using C = CommandId;
  // Filled on the first call; the language runs this initialisation once even when two threads
  // arrive together. An empty list marks a command that reads no arguments, so FindArgument gives
  // null for any key of PING.
  static const std::vector<CommandEntry> commands = {
      {C::Ping, "PING", {}},
      {C::RequestState, "REQUEST_STATE", {}},
      {C::CompactState, "COMPACT_STATE", {}},
      {C::ModeMenu, "MODE_MENU", {}},
      {C::OpenAbout, "OPEN_ABOUT", {}},
      {C::OpenOptions, "OPEN_OPTIONS", {}},
      {C::OptionsLiveMarkers, "OPTIONS_LIVE_MARKERS", {{kEnabledKey, kBool}}},
      {C::OptionsTimeSigBpm, "OPTIONS_TIME_SIG_BPM", {{kEnabledKey, kBool}}},
      {C::ExitOptions, "EXIT_OPTIONS", {}},
      {C::ClosePlugin, "CLOSE_PLUGIN", {}},
      {C::OpenLiveSetup, "OPEN_LIVE_SETUP", {}},
      {C::ExitMode, "EXIT_MODE", {}},
      {C::ModeLive, "MODE_LIVE", {}},
      {C::ModePractise, "MODE_PRACTISE", {}},
      {C::ModeSoundCheck, "MODE_SOUND_CHECK", {}},
      {C::LivePlayNext, "LIVE_PLAY_NEXT", {}},
      {C::LiveStop, "LIVE_STOP", {}},
      {C::LiveReplay, "LIVE_REPLAY", {}},
      {C::LiveStartShow, "LIVE_START_SHOW", {}},
      {C::LiveEndShow, "LIVE_END_SHOW", {}},
      {C::LiveSelect, "LIVE_SELECT", {{kIndexKey, kInt}}},
      {C::SetupAddRegion, "SETUP_ADD_REGION", {{kRegionIdKey, kInt}}},
      {C::SetupAddPause, "SETUP_ADD_PAUSE", {}},
      {C::SetupRemove, "SETUP_REMOVE", {{kIndexKey, kInt}}},
      {C::SetupMoveUp, "SETUP_MOVE_UP", {{kIndexKey, kInt}}},
      {C::SetupMoveDown, "SETUP_MOVE_DOWN", {{kIndexKey, kInt}}},
      {C::SetupToggleAutoStart, "SETUP_TOGGLE_AUTOSTART", {{kIndexKey, kInt}}},
      {C::SetupDuration, "SETUP_DURATION", {{kMinutesKey, kInt}}},
      {C::SetupAutoStartShow, "SETUP_AUTOSTART_SHOW", {{kEnabledKey, kBool}}},
      {C::SetupAutoStartTime, "SETUP_AUTOSTART_TIME", {{kHourKey, kInt}, {kMinuteKey, kInt}}},
      {C::ProjectTrackMute, "PROJECT_TRACK_MUTE", {{kTrackIndexKey, kInt}, {kMutedKey, kBool}}},
      {C::ProjectTrackSolo, "PROJECT_TRACK_SOLO", {{kTrackIndexKey, kInt}, {kSoloedKey, kBool}}},
      {C::PractisePlay, "PRACTISE_PLAY", {}},
      {C::PractiseStop, "PRACTISE_STOP", {}},
      {C::PractiseLoop, "PRACTISE_LOOP", {{kEnabledKey, kBool}}},
      {C::PractiseRegion, "PRACTISE_REGION", {{kIndexKey, kInt}}},
      {C::PractiseStart, "PRACTISE_START", {{kIndexKey, kInt}}},
      {C::PractiseStopPoint, "PRACTISE_STOP_POINT", {{kIndexKey, kInt}}},
      {C::PractisePrecount, "PRACTISE_PRECOUNT", {{kBeatsKey, kInt}}},
      {C::PractiseRate, "PRACTISE_RATE", {{kRateKey, ArgumentType::Number}}},
      {C::ReadyFix, "READY_FIX", {{kFixKey, kInt}}},
  };
  return commands;
}

// The pointer leads into the static table, so the caller must not free it. "PING" matches at the
// first entry, while "ping" or an empty name passes every entry and gives null.
const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& command : KnownCommands())
    if (name == command.name) return &command;
  return nullptr;
}

// Searches only this command's own list: "minute" is an integer for SETUP_AUTOSTART_TIME but gives
// null for SETUP_DURATION, which reads "minutes". The result points into the entry's vector and
// lives no longer than it.
const ArgumentEntry* FindArgument(const CommandEntry& command, std::string_view key) {
  for (const ArgumentEntry& argument : command.arguments)
    if (key == argument.key) return &argument;
  return nullptr;
}

const char* ArgumentTypeName(ArgumentType type) {
  switch (type) {
    case ArgumentType::Integer:
      return "integer";
    case ArgumentType::Number:
      return "number";
    case ArgumentType::Boolean:
      return "true/false";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; without it the
  // function would end with no result, which is undefined.
  return "value";
}
