// The commands a remote may send, with the arguments each one reads. The tool checks what it is
// asked to send against this list, so a mistyped name or key is reported instead of being ignored
// silently by the module.
#pragma once

#include <string>
#include <vector>

namespace remote_tool {

enum class ArgumentType { Integer, Number, Boolean };

struct ArgumentSpec {
  const char* key;
  ArgumentType type;
};

struct CommandSpec {
  const char* name;
  std::vector<ArgumentSpec> arguments;
};

// Every command, in the order of the module's pages: options, modes, live, setup, tracks, practise.
const std::vector<CommandSpec>& KnownCommands();

// Null when the name is not a command (names are compared exactly, upper case).
const CommandSpec* FindCommand(const std::string& name);

// Null when the command takes no argument of that key.
const ArgumentSpec* FindArgument(const CommandSpec& command, const std::string& key);

// "integer", "number" or "true/false", for messages.
const char* ArgumentTypeName(ArgumentType type);

// One line per command: the name and its arguments as key=TYPE.
std::string DescribeCommands();

}  // namespace remote_tool
