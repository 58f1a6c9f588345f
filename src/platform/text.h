// Conversions for texts that arrive in an encoding other than UTF-8.
#pragma once

#include <string>

namespace platform {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& text);

// Keeps every well-formed UTF-8 sequence and turns each byte that is not part of one into U+FFFD.
std::string ReplaceInvalidUtf8(const std::string& text);

// A text that is not UTF-8 comes from the system's narrow character interface. On Windows that is
// the ANSI code page, which is converted to UTF-8; elsewhere the encoding is unknown, so each byte
// that is not valid UTF-8 becomes U+FFFD. The result is always valid UTF-8.
std::string AnsiToUtf8(const std::string& text);

}  // namespace platform
