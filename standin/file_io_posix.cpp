/*
 * Hands UTF-8 paths unchanged to the C library; POSIX rename replaces an existing target in one
 * step.
 */
#include <cstdio>

#include "standin/file_io.h"

namespace standin {

std::FILE* OpenUtf8(const std::string& path, bool forWriting) {
  return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void RemoveUtf8(const std::string& path) { std::remove(path.c_str()); }

}  // namespace standin
