/*
 * Renders the protocol's command table as text, one indented line per command in table order, with
 * its arguments following as key=TYPE.
 */
#include "tools/remote/command_catalog.h"

namespace remote_tool {

std::string DescribeCommands() {
  std::string text;
  for (const CommandEntry& command : KnownCommands()) {
    text += "  ";
    text += command.name;
    for (const ArgumentEntry& argument : command.arguments) {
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
