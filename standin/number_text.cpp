/*
 * Converts numbers through to_chars and from_chars, which ignore the locale.
 */
#include "standin/number_text.h"

#include <charconv>
#include <cmath>

namespace standin {

std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string NumberText(int value) { return std::to_string(value); }

bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // The end check refuses "1.5x", and isfinite refuses "inf" and "nan", which from_chars accepts.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

}  // namespace standin
