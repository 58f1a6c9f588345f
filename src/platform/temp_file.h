// Temporary files: a new uniquely named file in the system's temporary folder, written through the
// handle that created it, and deleting it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A file created exclusively (it did not exist, and a link in its place is refused) and still open
// for writing. Everything goes through the handle the creation returned, never through the name
// again, so a link another program puts there meanwhile is never written through.
class NewTempFile {
 public:
  // Creates a new, empty file in the system's temporary folder whose name starts with `prefix` (the
  // first three characters count on Windows). Opened() is false when the system offers no usable
  // folder or name.
  explicit NewTempFile(const char* prefix);
  // Closes the handle; the file stays.
  ~NewTempFile();
  NewTempFile(const NewTempFile&) = delete;
  NewTempFile& operator=(const NewTempFile&) = delete;

  bool Opened() const { return handle_ != kClosed; }
  const std::string& Path() const { return path_; }
  // Writes all of `data`; false on any short write.
  bool Write(const void* data, std::size_t size);
  // Closes the handle; false when the system reports that written bytes may have been lost.
  bool Close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;
  std::string path_;
};

// Deletes the file; false when it was not there or could not be deleted.
bool RemoveFile(const std::string& path);

}  // namespace platform
