// Texts from the network shown on a terminal.
#pragma once

#include <string>

namespace remote_tool {

// The text with every control character (C0, DEL and the C1 range) replaced by '?', so that a name
// received from the network cannot move the cursor or change the terminal.
std::string DisplayText(const std::string& text);

// hh:mm:ss of whole seconds, negative values as 0, hours not wrapped (as the window shows clocks).
std::string FormatHms(double seconds);

}  // namespace remote_tool
