// Writing a file that must not exist yet, by a UTF-8 path: a file (or a link) already there is never
// opened, so nothing another program put in its place is written through.
#pragma once

#include <string>

namespace platform {

enum class NewFileResult { Written, AlreadyExists, Failed };

// Creates `path` exclusively and writes all of `data` into it. A file that could not be written
// whole is removed again.
NewFileResult WriteNewFile(const std::string& path, const std::string& data);

}  // namespace platform
