#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/temp_file.h"

namespace platform {

namespace {

// $TMPDIR when set, else /tmp; without trailing slashes so the name joins cleanly.
std::string TempFolder() {
  const char* env = getenv("TMPDIR");
  std::string folder = (env != nullptr && env[0] != '\0') ? env : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

std::string CreateTempFile(const char* prefix) {
  std::string pattern = TempFolder();
  if (pattern != "/") pattern += '/';
  pattern += prefix;
  pattern += "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return std::string();
  close(fd);
  return std::string(name.data());
}

bool RemoveFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

}  // namespace platform
