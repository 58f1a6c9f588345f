/*
 * Turns seconds into clock texts: the value is first cut to a whole, non-negative count, then
 * split by division and appended part by part with leading zeros.
 */
#include "platform/clock_text.h"

#include <charconv>

namespace {

// Far beyond any real time; keeps the conversion to an integer defined for absurd project values.
constexpr double kMaxSeconds = 9.0e15;

std::int64_t WholeSeconds(double seconds) {
  if (!(seconds > 0.0)) return 0;  // negative, zero and NaN
  // Infinity ends here too.
  if (seconds >= kMaxSeconds) return static_cast<std::int64_t>(kMaxSeconds);
  return static_cast<std::int64_t>(seconds);
}

void AppendPadded(std::string& out, std::int64_t value, int width) {
  // A 64-bit integer needs at most 20 characters with its sign, so the conversion cannot run out
  // of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const int length = static_cast<int>(result.ptr - digits);
  // A longer value is written in full: 100 at width 2 gives "100".
  if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(digits, result.ptr);
}

}  // namespace

std::string ZeroPadded(std::int64_t value, int width) {
  std::string text;
  AppendPadded(text, value, width);
  return text;
}

// 3725.9 is cut to 3725 and gives "01:02:05".
std::string FormatHms(double seconds) {
  const std::int64_t s = WholeSeconds(seconds);
  std::string text;
  AppendPadded(text, s / 3600, 2);
  text += ':';
  AppendPadded(text, s % 3600 / 60, 2);
  text += ':';
  AppendPadded(text, s % 60, 2);
  return text;
}

std::string FormatMmSs(double seconds) {
  const std::int64_t s = WholeSeconds(seconds);
  std::string text;
  AppendPadded(text, s / 60, 2);
  text += ':';
  AppendPadded(text, s % 60, 2);
  return text;
}
