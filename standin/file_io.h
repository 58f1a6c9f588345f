// Whole-file reading and replacing for the stand-in host, with UTF-8 paths on every system.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace standin {

// Reads the file at `path` into `out`; refuses files larger than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);
// Writes `content` to a file beside `path` and then puts it in place of `path`, so that a failed
// write never leaves a half-written project behind.
bool ReplaceWholeFile(const std::string& path, const std::string& content, std::string& error);

// The system-dependent part, one implementation per platform.
std::FILE* OpenUtf8(const std::string& path, bool forWriting);
bool RenameReplacing(const std::string& from, const std::string& to);
void RemoveUtf8(const std::string& path);

}  // namespace standin
