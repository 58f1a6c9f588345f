/*
 * Creates a file exclusively by its UTF-8 path, converted to UTF-16 for the wide API, writes it in
 * chunks and deletes it again if the writing or closing fails.
 */
#include <windows.h>

#include "platform/new_file.h"

namespace platform {

namespace {

// Converts in two passes, the first asking only for the length. Empty or malformed UTF-8 gives an
// empty string, which WriteNewFile reports as Failed before touching the disk.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                      length);
  return wide;
}

}  // namespace

NewFileResult WriteNewFile(const std::string& path, const std::string& data) {
  const std::wstring name = Wide(path);
  if (name.empty()) return NewFileResult::Failed;
  // CREATE_NEW fails if the name is taken, and share mode 0 keeps others from opening the file
  // until it is closed.
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFileResult::AlreadyExists
                                                                       : NewFileResult::Failed;
  }
  const char* bytes = data.data();
  std::size_t left = data.size();
  bool whole = true;
  while (left > 0) {
    // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB: 2.5 GiB takes
    // at least three rounds.
    const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file, bytes, chunk, &written, nullptr) || written == 0) {
      whole = false;
      break;
    }
    bytes += written;
    left -= written;
  }
  if (!CloseHandle(file)) whole = false;
  if (whole) return NewFileResult::Written;
  // Comes after CloseHandle, because the handle shares no delete access and would block the
  // removal while open.
  DeleteFileW(name.c_str());
  return NewFileResult::Failed;
}

}  // namespace platform
