// The one thing the tool asks of the system's console.
#pragma once

namespace remote_tool {

// Prepares standard output for UTF-8 text; true when it is a terminal that redraws in place with
// ANSI sequences (false for a pipe or a file, which get one line per change).
bool PrepareConsole();

}  // namespace remote_tool
