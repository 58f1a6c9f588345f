#include <windows.h>

#include <random>

#include "platform/temp_file.h"

namespace platform {

namespace {

constexpr int kNameAttempts = 100;

HANDLE Raw(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

NewTempFile::NewTempFile(const char* prefix) {
  char folder[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  // 0 is a failure and MAX_PATH or more means the folder did not fit.
  if (length < 1 || length > MAX_PATH - 1) return;
  std::random_device device;
  std::mt19937 engine(device());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // A unique number other than 0 only forms the name; the file is created here, exclusively,
    // and kept open, so nobody can swap it for a link between creating and writing.
    const UINT unique = static_cast<UINT>(engine() % 0xFFFFu) + 1u;
    char name[MAX_PATH];
    if (GetTempFileNameA(folder, prefix, unique, name) == 0) return;
    const HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(file);
      path_ = name;
      return;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return;
  }
}

NewTempFile::~NewTempFile() { Close(); }

bool NewTempFile::Write(const void* data, std::size_t size) {
  if (!Opened()) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(Raw(handle_), bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool NewTempFile::Close() {
  if (!Opened()) return false;
  const HANDLE file = Raw(handle_);
  handle_ = kClosed;
  return CloseHandle(file) != 0;
}

bool RemoveFile(const std::string& path) { return !path.empty() && DeleteFileA(path.c_str()) != 0; }

}  // namespace platform
