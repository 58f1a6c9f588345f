#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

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

constexpr int kNameAttempts = 100;

std::string RandomSuffix(std::mt19937_64& engine) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(10, 'x');
  for (char& c : suffix) c = kLetters[engine() % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

NewTempFile::NewTempFile(const char* prefix) {
  std::string stem = TempFolder();
  if (stem != "/") stem += '/';
  stem += prefix;
  std::random_device device;
  std::mt19937_64 engine((static_cast<std::uint64_t>(device()) << 32) ^ device());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = stem + RandomSuffix(engine);
    // O_EXCL: a file or link already there is refused, never opened; O_NOFOLLOW says the same for
    // a link, whatever the system does with O_EXCL on its own.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      handle_ = fd;
      path_ = name;
      return;
    }
    if (errno != EEXIST) return;  // the folder itself is the trouble: another name will not help
  }
}

NewTempFile::~NewTempFile() { Close(); }

bool NewTempFile::Write(const void* data, std::size_t size) {
  if (!Opened()) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(static_cast<int>(handle_), bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool NewTempFile::Close() {
  if (!Opened()) return false;
  const int fd = static_cast<int>(handle_);
  handle_ = kClosed;
  return close(fd) == 0;
}

bool RemoveFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

}  // namespace platform
