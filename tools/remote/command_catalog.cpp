#include "tools/remote/command_catalog.h"

namespace remote_tool {

const std::vector<CommandSpec>& KnownCommands() {
  constexpr ArgumentType kInt = ArgumentType::Integer;
  constexpr ArgumentType kBool = ArgumentType::Boolean;
  static const std::vector<CommandSpec> commands = {
      {"PING", {}},
      {"REQUEST_STATE", {}},
      {"MODE_MENU", {}},
      {"OPEN_ABOUT", {}},
      {"OPEN_OPTIONS", {}},
      {"OPTIONS_LIVE_MARKERS", {{"enabled", kBool}}},
      {"OPTIONS_TIME_SIG_BPM", {{"enabled", kBool}}},
      {"EXIT_OPTIONS", {}},
      {"CLOSE_PLUGIN", {}},
      {"OPEN_LIVE_SETUP", {}},
      {"EXIT_MODE", {}},
      {"MODE_LIVE", {}},
      {"MODE_PRACTISE", {}},
      {"MODE_SOUND_CHECK", {}},
      {"LIVE_PLAY_NEXT", {}},
      {"LIVE_STOP", {}},
      {"LIVE_REPLAY", {}},
      {"LIVE_START_SHOW", {}},
      {"LIVE_END_SHOW", {}},
      {"LIVE_SELECT", {{"index", kInt}}},
      {"SETUP_ADD_REGION", {{"regionId", kInt}}},
      {"SETUP_ADD_PAUSE", {}},
      {"SETUP_REMOVE", {{"index", kInt}}},
      {"SETUP_MOVE_UP", {{"index", kInt}}},
      {"SETUP_MOVE_DOWN", {{"index", kInt}}},
      {"SETUP_TOGGLE_AUTOSTART", {{"index", kInt}}},
      {"SETUP_DURATION", {{"minutes", kInt}}},
      {"SETUP_AUTOSTART_SHOW", {{"enabled", kBool}}},
      {"SETUP_AUTOSTART_TIME", {{"hour", kInt}, {"minute", kInt}}},
      {"PROJECT_TRACK_MUTE", {{"trackIndex", kInt}, {"muted", kBool}}},
      {"PROJECT_TRACK_SOLO", {{"trackIndex", kInt}, {"soloed", kBool}}},
      {"PRACTISE_PLAY", {}},
      {"PRACTISE_STOP", {}},
      {"PRACTISE_LOOP", {{"enabled", kBool}}},
      {"PRACTISE_REGION", {{"index", kInt}}},
      {"PRACTISE_START", {{"index", kInt}}},
      {"PRACTISE_STOP_POINT", {{"index", kInt}}},
      {"PRACTISE_PRECOUNT", {{"beats", kInt}}},
      {"PRACTISE_RATE", {{"rate", ArgumentType::Number}}},
  };
  return commands;
}

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& command : KnownCommands())
    if (name == command.name) return &command;
  return nullptr;
}

const ArgumentSpec* FindArgument(const CommandSpec& command, const std::string& key) {
  for (const ArgumentSpec& argument : command.arguments)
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
  return "value";
}

std::string DescribeCommands() {
  std::string text;
  for (const CommandSpec& command : KnownCommands()) {
    text += "  ";
    text += command.name;
    for (const ArgumentSpec& argument : command.arguments) {
      text += ' ';
      text += argument.key;
      text += '=';
      text += ArgumentTypeName(argument.type);
    }
    text += '\n';
  }
  return text;
}

}  // namespace remote_tool
