/*
 * Turns the protocol's command table into indented help text, one line per command, with each
 * argument after the name as key=TYPE.
 */
#include "tools/remote/command_catalog.h"

namespace remote_tool {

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
