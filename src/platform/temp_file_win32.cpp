#include <windows.h>

#include "platform/temp_file.h"

namespace platform {

std::string CreateTempFile(const char* prefix) {
  char folder[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  // 0 is a failure and MAX_PATH or more means the folder did not fit.
  if (length < 1 || length > MAX_PATH - 1) return std::string();
  char name[MAX_PATH];
  // Unique number 0: the system picks the name and creates the empty file.
  if (GetTempFileNameA(folder, prefix, 0, name) == 0) return std::string();
  return std::string(name);
}

bool RemoveFile(const std::string& path) { return !path.empty() && DeleteFileA(path.c_str()) != 0; }

}  // namespace platform
