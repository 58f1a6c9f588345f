/*
 * Creates a file exclusively, writes it in a loop and removes it again when any step after
 * creation fails.
 */
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/new_file.h"

namespace platform {

NewFileResult WriteNewFile(const std::string& path, const std::string& data) {
  // O_EXCL makes the existence test and the creation one step, so no other program can slip a file
  // in between.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? NewFileResult::AlreadyExists : NewFileResult::Failed;
  const char* bytes = data.data();
  std::size_t left = data.size();
  bool whole = true;
  while (left > 0) {
    const ssize_t written = write(fd, bytes, left);
    // A signal arrived before anything was written: the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      whole = false;
      break;
    }
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  // Some file systems report a write error only at close, so its result counts too.
  if (close(fd) != 0) whole = false;
  if (whole) return NewFileResult::Written;
  unlink(path.c_str());
  return NewFileResult::Failed;
}

}  // namespace platform
