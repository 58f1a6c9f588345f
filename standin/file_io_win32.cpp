/*
 * Converts UTF-8 paths to UTF-16 for the wide-character file calls.
 */
#include <windows.h>

#include <cstdio>

#include "standin/file_io.h"
#include "standin/utf16.h"

namespace standin {

std::FILE* OpenUtf8(const std::string& path, bool forWriting) {
  const std::wstring wide = WideFromUtf8(path);
  if (wide.empty()) return nullptr;
  return _wfopen(wide.c_str(), forWriting ? L"wb" : L"rb");
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move would fail whenever the target exists, as it does
  // on every save after the first.
  return MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING) !=
         FALSE;
}

void RemoveUtf8(const std::string& path) { _wremove(WideFromUtf8(path).c_str()); }

}  // namespace standin
