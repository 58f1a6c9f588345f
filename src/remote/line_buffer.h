// Splitting a phone's byte stream into command lines. Kept apart from the sockets so that any byte
// sequence, cut anywhere, can be fed to it directly.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Appends `bytes` to `pending` (what arrived after the last line feed) and moves each complete line
// out of it into `lines`, oldest first: without its line feed and without one carriage return
// directly before that. Empty lines are dropped, and counted: the result is how many. Every other
// byte, NUL included, is kept as it is.
std::size_t SplitLines(std::string& pending, const char* bytes, std::size_t size,
                       std::vector<std::string>& lines);
