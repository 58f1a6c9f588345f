/*
 * Turns the words typed after send into one JSON command line, or into a message saying what is
 * wrong with them. CommandLineFromWords looks up the command, checks each key=value word against
 * that command's argument table, has Complete put the arguments in table order and lets
 * BuildCommandLine write the text. From WordValue onwards a value is ready JSON text, so no later
 * step quotes or checks it.
 */
#include "tools/remote/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "remote/json_text.h"
#include "tools/remote/command_catalog.h"

namespace remote_tool {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Expected(const CommandEntry& command) {
  if (command.arguments.empty()) return std::string(command.name) + " takes no arguments";
  std::string text = std::string(command.name) + " takes";
  for (const ArgumentEntry& argument : command.arguments)
    text += std::string(" ") + argument.key + "=" + ArgumentTypeName(argument.type);
  return text;
}

const char* MustBe(ArgumentType type) {
  switch (type) {
    case ArgumentType::Boolean:
      return "true or false";
    case ArgumentType::Integer:
      return "an integer";
    case ArgumentType::Number:
      return "a number";
  }
  return "a value";
}

std::string UnknownCommand(const std::string& name) {
  return "unknown command '" + name + "' (gigbolt-remote send --list shows the commands)";
}

// The wire text of a value typed on the command line, or an empty text when it is not of the type.
std::string WordValue(ArgumentType type, const std::string& text) {
  switch (type) {
    case ArgumentType::Boolean:
      return text == "true" || text == "false" ? text : std::string();
    case ArgumentType::Integer: {
      // The grammar check comes first because from_chars alone would take 007, which JSON does not
      // allow.
      if (!IsJsonNumber(text)) return std::string();
      int value = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      // 1.5 and 1e3 pass as JSON numbers, but from_chars stops at the '.' or the 'e'; a value too
      // large for int sets ec. All of these are refused.
      if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::string();
      // Written anew from the parsed value, so -0 goes out as 0.
      return std::to_string(value);
    }
    case ArgumentType::Number: {
      if (!IsJsonNumber(text)) return std::string();
      double value = 0.0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      // 1e999 fits the grammar but not a double, so it is refused here.
      if (result.ec != std::errc() || !std::isfinite(value)) return std::string();
      // The typed text goes out unchanged, so no digits are lost by formatting the double again.
      return text;
    }
  }
  return std::string();
}

// Puts the arguments into the command's own order and checks that none is missing.
bool Complete(const CommandEntry& command, const WireArguments& given, WireArguments* ordered,
              std::string* error) {
  // Walks the table rather than the given pairs, which yields the table's order. A pair with an
  // unknown key would be dropped without an error, so the caller has to refuse those first.
  for (const ArgumentEntry& argument : command.arguments) {
    bool found = false;
    for (const auto& pair : given) {
      if (pair.first != argument.key) continue;
      ordered->push_back(pair);
      found = true;
      break;
    }
    if (!found) {
      *error = std::string(command.name) + " needs " + argument.key + "=" + ArgumentTypeName(argument.type);
      return false;
    }
  }
  return true;
}

bool AlreadyGiven(const WireArguments& given, const std::string& key) {
  for (const auto& pair : given)
    if (pair.first == key) return true;
  return false;
}

}  // namespace

std::string BuildCommandLine(const std::string& command, const WireArguments& arguments) {
  std::string line = std::string("{\"") + kCommandKey + "\":" + JsonQuote(command);
  for (const auto& pair : arguments) {
    line += ',';
    line += JsonQuote(pair.first);
    line += ':';
    // Appended as it stands: the pair's value must already be valid JSON text, while the key is
    // quoted here.
    line += pair.second;
  }
  line += '}';
  return line;
}

bool CommandLineFromWords(const std::vector<std::string>& words, std::string* line, std::string* error) {
  if (words.empty()) {
    *error = "no command given";
    return false;
  }
  const CommandEntry* command = FindCommand(words[0]);
  if (command == nullptr) {
    *error = UnknownCommand(words[0]);
    return false;
  }
  WireArguments given;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    const std::size_t equals = word.find('=');
    // A word such as =5 has no key. Only the first '=' splits the word, so a=b=c gives the key a
    // and the value b=c.
    if (equals == std::string::npos || equals == 0) {
      *error = "'" + word + "' is not key=value; " + Expected(*command);
      return false;
    }
    const std::string key = word.substr(0, equals);
    const ArgumentEntry* argument = FindArgument(*command, key);
    if (argument == nullptr) {
      *error = "unknown argument '" + key + "': " + Expected(*command);
      return false;
    }
    if (AlreadyGiven(given, key)) {
      *error = key + " is given twice";
      return false;
    }
    const std::string value = WordValue(argument->type, word.substr(equals + 1));
    // An empty text is WordValue's refusal. No accepted value is empty, so key= with nothing after
    // it is refused for every type.
    if (value.empty()) {
      *error = key + " must be " + MustBe(argument->type) + ", not '" + word.substr(equals + 1) + "'";
      return false;
    }
    given.emplace_back(key, value);
  }
  WireArguments ordered;
  // Unknown and repeated keys were refused in the loop, so only a missing argument can fail here.
  if (!Complete(*command, given, &ordered, error)) return false;
  *line = BuildCommandLine(command->name, ordered);
  return true;
}

bool IsJsonNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && text[i] == '-') ++i;
  if (i >= n || !IsDigit(text[i])) return false;
  // A leading zero stands alone: for 012 the index stops at the 1, and the final comparison with n
  // fails.
  if (text[i] == '0') {
    ++i;
  } else {
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  return i == n;
}

}  // namespace remote_tool
