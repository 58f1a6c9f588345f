#include "remote/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/text.h"

namespace {

// Appends the bytes between the escapes in one piece each.
void AppendEscaped(const std::string& text, std::string* out) {
  static const char kHex[] = "0123456789abcdef";
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    out->append(text, plainFrom, i - plainFrom);
    plainFrom = i + 1;
    switch (byte) {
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
      default:
        *out += "\\u00";
        *out += kHex[byte >> 4];
        *out += kHex[byte & 0x0F];
    }
  }
  out->append(text, plainFrom, std::string::npos);
}

bool IsAscii(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

void AppendEscapedUtf8(const std::string& text, std::string* out) {
  // Plain ASCII, as most names are, is valid UTF-8 without the closer look.
  if (IsAscii(text) || platform::IsValidUtf8(text)) {
    AppendEscaped(text, out);
  } else {
    AppendEscaped(platform::AnsiToUtf8(text), out);
  }
}

// Seconds and rates are far below 1e14: such a value is written exactly as the library's fixed form
// with 4 decimals would write it (the exact binary value rounded to the nearest ten-thousandth, a tie
// to the even one), from integer arithmetic instead of the general conversion. False for larger values.
bool AppendSmallFixed4(double value, std::string* out) {
  if (!(std::fabs(value) < 1e14)) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // |value| = mantissa * 2^exponent exactly, so value * 10^4 = mantissa * 625 * 2^(exponent + 4).
  const std::uint64_t mantissa = biasedExponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = biasedExponent == 0 ? -1074 : biasedExponent - 1075;
  const std::uint64_t scaled = mantissa * 625;  // below 2^63
  const int shift = exponent + 4;
  std::uint64_t units = 0;  // |value| in ten-thousandths, rounded
  if (shift >= 0) {
    units = scaled << shift;  // a whole number of ten-thousandths; below 1e18 by the bound above
  } else if (shift > -64) {
    const int drop = -shift;
    units = scaled >> drop;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }
  char buffer[32];
  char* end = buffer;
  if (std::signbit(value)) *end++ = '-';
  end = std::to_chars(end, buffer + sizeof buffer, units / 10000).ptr;
  *end++ = '.';
  const unsigned decimals = static_cast<unsigned>(units % 10000);
  *end++ = static_cast<char>('0' + decimals / 1000);
  *end++ = static_cast<char>('0' + decimals / 100 % 10);
  *end++ = static_cast<char>('0' + decimals / 10 % 10);
  *end++ = static_cast<char>('0' + decimals % 10);
  out->append(buffer, end);
  return true;
}

}  // namespace

std::string EscapeJson(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  AppendEscapedUtf8(text, &out);
  return out;
}

std::string JsonQuote(const std::string& text) {
  std::string out;
  AppendJsonQuoted(text, &out);
  return out;
}

void AppendJsonQuoted(const std::string& text, std::string* out) {
  *out += '"';
  AppendEscapedUtf8(text, out);
  *out += '"';
}

std::string FormatJsonNumber(double value) {
  std::string out;
  AppendJsonNumber(value, &out);
  return out;
}

void AppendJsonNumber(double value, std::string* out) {
  if (!std::isfinite(value)) {
    *out += "0.0000";
    return;
  }
  if (AppendSmallFixed4(value, out)) return;
  // The largest double has 309 integer digits.
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (result.ec != std::errc()) {
    *out += "0.0000";
    return;
  }
  out->append(buffer, result.ptr);
}
