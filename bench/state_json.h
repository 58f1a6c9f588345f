// The state object built the way a program using a JSON library would build it: a document tree from
// the same sources the module's state line reads, then serialised. The reference the benchmark
// compares the module's own line with; nothing in the module uses it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Keys in the line's own order, so the text names the same members in the same sequence.
nlohmann::ordered_json BuildStateObject();
std::string SerialiseStateObject();

// True when `line` (the module's state line) parses to the same object as BuildStateObject gives
// now: the same members, in the same order, with the same values (numbers to the line's 4 decimals).
bool SameStateObject(const std::string& line);
