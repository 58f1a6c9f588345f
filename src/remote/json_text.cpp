#include "remote/json_text.h"

#include <charconv>
#include <cmath>

#include "platform/text.h"

namespace {

void AppendEscaped(const std::string& text, std::string* out) {
  static const char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    switch (c) {
      case '\t':
        *out += "\\t";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
          *out += "\\u00";
          *out += kHex[byte >> 4];
          *out += kHex[byte & 0x0F];
        } else {
          *out += c;
        }
      }
    }
  }
}

}  // namespace

std::string EscapeJson(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  if (platform::IsValidUtf8(text)) {
    AppendEscaped(text, &out);
  } else {
    AppendEscaped(platform::AnsiToUtf8(text), &out);
  }
  return out;
}

std::string JsonQuote(const std::string& text) { return "\"" + EscapeJson(text) + "\""; }

std::string FormatJsonNumber(double value) {
  if (!std::isfinite(value)) return "0.0000";
  // The largest double has 309 integer digits.
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (result.ec != std::errc()) return "0.0000";
  return std::string(buffer, result.ptr);
}
