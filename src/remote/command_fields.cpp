/*
 * Picks single values out of a line of JSON-like text by searching for the quoted key, without
 * parsing the structure around it. Each reader takes the text after the key's colon from FindValue
 * and converts it by its own rules; a missing key or an unreadable value gives nothing. The first
 * match in the line counts, at whatever depth it stands. No state is kept between calls, and the
 * views used inside point into the caller's line.
 */
#include "remote/command_fields.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// The text after the colon that follows the quoted key, or nothing.
std::optional<std::string_view> FindValue(std::string_view line, std::string_view key) {
  // The quotes are part of the search, so the key "id" does not match inside "songid".
  std::string needle;
  needle.reserve(key.size() + 2);
  needle += '"';
  needle += key;
  needle += '"';
  const std::size_t at = line.find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t colon = line.find(':', at + needle.size());
  if (colon == std::string_view::npos) return std::nullopt;
  return line.substr(colon + 1);
}

// White space as the C locale's isspace knows it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return text.substr(i);
}

// Takes a leading sign off `text`; true when it was a minus.
bool TakeSign(std::string_view* text) {
  // A plus is removed as well but returns false, just as no sign does.
  if (text->empty() || ((*text)[0] != '+' && (*text)[0] != '-')) return false;
  const bool negative = (*text)[0] == '-';
  text->remove_prefix(1);
  return negative;
}

// from_chars leaves the value alone when it is out of range, where strtod gives a huge value or zero;
// which of the two follows from the decimal exponent of the first significant digit.
double OutOfRange(std::string_view number) {
  // The power of ten of the first non-zero digit: 3 for 5000, 0 for 5, -3 for 0.005.
  long magnitude = 0;
  bool found = false;
  std::size_t i = 0;
  long integerDigits = 0;
  for (; i < number.size() && IsDigit(number[i]); ++i) {
    if (!found && number[i] != '0') {
      found = true;
      magnitude = -integerDigits;
    }
    ++integerDigits;
  }
  // Leading zeros cancel out: in 007 the 7 is found after two digits, so -2 + 3 - 1 gives 0.
  if (found) magnitude += integerDigits - 1;
  if (i < number.size() && number[i] == '.') {
    ++i;
    for (long place = 1; i < number.size() && IsDigit(number[i]); ++i, ++place) {
      if (!found && number[i] != '0') {
        found = true;
        magnitude = -place;
      }
    }
  }
  // With only zeros the exponent cannot matter.
  if (!found) return 0.0;
  long exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    std::string_view rest = number.substr(i + 1);
    const bool negative = TakeSign(&rest);
    // Digits stop counting once the exponent reaches 100000, which keeps it under a million and
    // clear of overflow; the loop just runs on.
    for (std::size_t k = 0; k < rest.size() && IsDigit(rest[k]); ++k)
      if (exponent < 100000) exponent = exponent * 10 + (rest[k] - '0');
    if (negative) exponent = -exponent;
  }
  // The number is already known to be out of range, so the sign of the sum decides: 1e400 gives
  // 400 and infinity, 0.001e-400 gives -403 and zero.
  return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

// Returns the text between the next two quotes as it stands, with no escapes decoded. An empty
// pair gives an empty string, which differs from nothing.
std::optional<std::string> ReadStringField(std::string_view line, std::string_view key) {
  const std::optional<std::string_view> value = FindValue(line, key);
  if (!value) return std::nullopt;
  const std::size_t open = value->find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = value->find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return std::string(value->substr(open + 1, close - open - 1));
}

// Reads leading digits and ignores what follows, so 12.7 gives 12. Values beyond the 32-bit range
// are clamped to its ends.
std::optional<int> ReadIntField(std::string_view line, std::string_view key) {
  const std::optional<std::string_view> value = FindValue(line, key);
  if (!value) return std::nullopt;
  std::string_view text = SkipSpace(*value);
  const bool negative = TakeSign(&text);
  // Accumulated as a magnitude that stops growing just past the 32-bit range.
  const std::int64_t limit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
  std::int64_t magnitude = 0;
  std::size_t digits = 0;
  // Growth stops after the first step past the limit, so the sum stays far inside 64 bits, while
  // digits still counts on to show that a number was there.
  for (; digits < text.size() && IsDigit(text[digits]); ++digits)
    if (magnitude <= limit) magnitude = magnitude * 10 + (text[digits] - '0');
  if (digits == 0) return std::nullopt;
  // The limit is 2147483648, one more than the largest int. Its negative is exactly the smallest
  // int, so reaching it can return that directly, without a cast that would not fit.
  if (negative) return magnitude >= limit ? std::numeric_limits<int>::min() : static_cast<int>(-magnitude);
  return magnitude >= limit ? std::numeric_limits<int>::max() : static_cast<int>(magnitude);
}

// Takes a decimal number and ignores text after it: "0.75," gives 0.75. The words inf and nan are
// accepted too, so callers needing a finite value must test for it.
std::optional<double> ReadNumberField(std::string_view line, std::string_view key) {
  const std::optional<std::string_view> value = FindValue(line, key);
  if (!value) return std::nullopt;
  std::string_view text = SkipSpace(*value);
  // The sign is taken off by hand because from_chars does not accept a leading plus.
  const bool negative = TakeSign(&text);
  // from_chars would take a second sign, strtod does not.
  if (text.empty() || text[0] == '+' || text[0] == '-') return std::nullopt;
  double number = 0.0;
  const std::from_chars_result result =
      std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
  if (result.ptr == text.data()) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Only the characters from_chars matched are passed on, so later text in the line cannot
    // affect the result.
    number = OutOfRange(text.substr(0, static_cast<std::size_t>(result.ptr - text.data())));
  } else if (result.ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -number : number;
}

std::optional<bool> ReadBoolField(std::string_view line, std::string_view key) {
  const std::optional<std::string_view> value = FindValue(line, key);
  if (!value) return std::nullopt;
  // Looking at eight characters leaves room for spaces or a quote before the word, up to four for
  // true and three for false, and keeps later fields mostly out of view. Numbers such as 1 or 0
  // give nothing.
  const std::string_view piece = value->substr(0, 8);
  if (piece.size() >= 4 && piece.find("true") != std::string_view::npos) return true;
  if (piece.size() >= 5 && piece.find("false") != std::string_view::npos) return false;
  return std::nullopt;
}
