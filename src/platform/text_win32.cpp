/*
 * Converts ANSI code page text to UTF-8 by way of UTF-16, falling back to replacing invalid bytes
 * when a step fails.
 */
#include <windows.h>

#include <climits>
#include <string>

#include "platform/text.h"

namespace platform {

std::string AnsiToUtf8(const std::string& text) {
  if (text.empty()) return text;
  // The API counts in int; the quarter leaves room for the UTF-8 result to grow.
  if (text.size() > static_cast<std::size_t>(INT_MAX / 4)) return ReplaceInvalidUtf8(text);
  const int length = static_cast<int>(text.size());
  // This call only measures. With an explicit length no terminator is counted, so the buffers fit
  // exactly.
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (wideLength <= 0) return ReplaceInvalidUtf8(text);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], wideLength);
  const int utf8Length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0) return ReplaceInvalidUtf8(text);
  std::string result(static_cast<std::size_t>(utf8Length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &result[0], utf8Length, nullptr, nullptr);
  // A code page with unassigned bytes can still leave something that is not UTF-8.
  return IsValidUtf8(result) ? result : ReplaceInvalidUtf8(result);
}

}  // namespace platform
