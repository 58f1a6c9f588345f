// The state object built the way a program using a JSON library would build it: a document tree of
// the module's own gathered state, then serialised. The reference the benchmark compares the
// module's writing of the line with; nothing in the module uses it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "remote/state_message.h"

// Keys in the line's own order, so the text names the same members in the same sequence.
nlohmann::ordered_json BuildStateObject(const StateMessage& state);
// Gathers the state as the module does and serialises its document tree.
std::string SerialiseStateObject();

// True when `line` (the module's state line) parses to the same object as BuildStateObject gives
// for the state now: the same members, in the same order, with the same values (numbers to the
// line's 4 decimals).
bool SameStateObject(const std::string& line);
