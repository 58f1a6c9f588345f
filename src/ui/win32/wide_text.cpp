/*
 * Converts byte strings to UTF-16 in two passes, one to measure and one to fill; an empty result
 * means failure, and that sends Utf8ToWide on to the ANSI code page.
 */
#include "ui/win32/wide_text.h"

#include <windows.h>

namespace {

std::wstring Convert(UINT codePage, DWORD flags, const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(codePage, flags, text.data(), size, &wide[0], length) != length)
    return std::wstring();
  return wide;
}

}  // namespace

std::wstring Utf8ToWide(const std::string& text) {
  // MultiByteToWideChar rejects a zero length, so empty text is answered here.
  if (text.empty()) return std::wstring();
  std::wstring wide = Convert(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  if (!wide.empty()) return wide;
  return Convert(CP_ACP, 0, text);
}
