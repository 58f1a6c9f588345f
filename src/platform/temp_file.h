// Temporary files: a new uniquely named file in the system's temporary folder, and deleting it again.
#pragma once

#include <string>

namespace platform {

// Creates a new, empty file in the system's temporary folder whose name starts with `prefix` (the
// first three characters count on Windows) and returns its path. Empty when the system offers no
// usable folder or name.
std::string CreateTempFile(const char* prefix);

// Deletes the file; false when it was not there or could not be deleted.
bool RemoveFile(const std::string& path);

}  // namespace platform
