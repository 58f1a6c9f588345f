#include "remote/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/text.h"

namespace {

// Seconds and rates are far below 1e14: such a value is written exactly as the library's fixed form
// with 4 decimals would write it (the exact binary value rounded to the nearest ten-thousandth, a tie
// to the even one), from integer arithmetic instead of the general conversion. Null for larger values.
char* WriteSmallFixed4(double value, char* out) {
  if (!(std::fabs(value) < 1e14)) return nullptr;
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
  if (std::signbit(value)) *out++ = '-';
  out = std::to_chars(out, out + 24, units / 10000).ptr;
  *out++ = '.';
  const unsigned decimals = static_cast<unsigned>(units % 10000);
  *out++ = static_cast<char>('0' + decimals / 1000);
  *out++ = static_cast<char>('0' + decimals / 100 % 10);
  *out++ = static_cast<char>('0' + decimals / 10 % 10);
  *out++ = static_cast<char>('0' + decimals % 10);
  return out;
}

}  // namespace

const std::string& JsonUtf8(const std::string& text, std::string* converted) {
  if (platform::IsValidUtf8(text)) return text;
  *converted = platform::AnsiToUtf8(text);
  return *converted;
}

char* WriteJsonEscaped(const std::string& utf8, char* out) {
  static const char kHex[] = "0123456789abcdef";
  std::size_t plainFrom = 0;
  const auto copyPlain = [&](std::size_t upTo) {
    std::memcpy(out, utf8.data() + plainFrom, upTo - plainFrom);
    out += upTo - plainFrom;
  };
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    copyPlain(i);
    plainFrom = i + 1;
    *out++ = '\\';
    switch (byte) {
      case '\t':
        *out++ = 't';
        break;
      case '\n':
        *out++ = 'n';
        break;
      case '\r':
        *out++ = 'r';
        break;
      case '"':
      case '\\':
        *out++ = static_cast<char>(byte);
        break;
      default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = kHex[byte >> 4];
        *out++ = kHex[byte & 0x0F];
    }
  }
  copyPlain(utf8.size());
  return out;
}

std::string EscapeJson(const std::string& text) {
  std::string converted;
  const std::string& utf8 = JsonUtf8(text, &converted);
  std::string out(JsonEscapedRoom(utf8.size()), '\0');
  out.resize(static_cast<std::size_t>(WriteJsonEscaped(utf8, &out[0]) - out.data()));
  return out;
}

std::string JsonQuote(const std::string& text) { return "\"" + EscapeJson(text) + "\""; }

std::string FormatJsonNumber(double value) {
  char buffer[kJsonNumberRoom];
  return std::string(buffer, WriteJsonNumber(value, buffer));
}

char* WriteJsonNumber(double value, char* out) {
  static const char kZero[] = "0.0000";
  if (std::isfinite(value)) {
    if (char* end = WriteSmallFixed4(value, out)) return end;
    // The largest double has 309 integer digits, which the room allows for.
    const std::to_chars_result result =
        std::to_chars(out, out + kJsonNumberRoom, value, std::chars_format::fixed, 4);
    if (result.ec == std::errc()) return result.ptr;
  }
  std::memcpy(out, kZero, sizeof kZero - 1);
  return out + sizeof kZero - 1;
}
