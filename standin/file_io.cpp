/*
 * Reads and replaces whole files through C streams, leaving opening, renaming and removing to the
 * platform functions. Failure comes back as false with the reason in `error`.
 */
#include "standin/file_io.h"

#include <cerrno>
#include <cstring>

namespace standin {

namespace {
std::string Describe(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error) {
  std::FILE* f = OpenUtf8(path, false);
  if (f == nullptr) {
    error = Describe("cannot open", path);
    return false;
  }
  out.clear();
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
    // Checked before appending, so `out` stays within the limit; a file of exactly `maxBytes`
    // passes.
    if (out.size() + got > maxBytes) {
      error = "file too large: " + path;
      ok = false;
      break;
    }
    out.append(buffer, got);
    // A short count means either the end or a failure, and only ferror tells which.
    if (got < sizeof buffer) {
      if (std::ferror(f)) {
        error = Describe("cannot read", path);
        ok = false;
      }
      break;
    }
  }
  std::fclose(f);
  return ok;
}

bool ReplaceWholeFile(const std::string& path, const std::string& content, std::string& error) {
  const std::string temporary = path + ".saving";
  std::FILE* f = OpenUtf8(temporary, true);
  if (f == nullptr) {
    error = Describe("cannot write", temporary);
    return false;
  }
  const bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // Closing flushes buffered bytes, so a full disk may show only here. It also runs after a failed
  // write, to release the file before its removal.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = Describe("cannot write", temporary);
    RemoveUtf8(temporary);
    return false;
  }
  if (!RenameReplacing(temporary, path)) {
    error = "cannot replace " + path;
    RemoveUtf8(temporary);
    return false;
  }
  return true;
}

}  // namespace standin
