// Texts from the network shown on a terminal.
#pragma once

#include <string>

namespace remote_tool {

// The text with every control character (C0, DEL and the C1 range) replaced by '?', so that a name
// received from the network cannot move the cursor or change the terminal.
std::string DisplayText(const std::string& text);

}  // namespace remote_tool
