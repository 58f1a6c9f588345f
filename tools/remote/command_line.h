// Command lines as gigbolt-remote sends them: one JSON object per line, {"cmd":"NAME",...}, with
// each argument written as the type the command reads (integer, number or boolean).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace remote_tool {

// Argument keys and their values as they go on the wire (already typed JSON texts).
using WireArguments = std::vector<std::pair<std::string, std::string>>;

// {"cmd":"NAME","key":value,...} without a line end.
std::string BuildCommandLine(const std::string& command, const WireArguments& arguments);

// A command given as words on the command line: COMMAND key=value ... Checks the name, the keys and
// each value's type against the known commands; every argument the command reads must be given
// once. On success `line` is the command line; otherwise `error` says what is wrong.
bool CommandLineFromWords(const std::vector<std::string>& words, std::string* line, std::string* error);

// A JSON number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(const std::string& text);

}  // namespace remote_tool
