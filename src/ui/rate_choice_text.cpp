#include "ui/rate_choice_text.h"

#include <charconv>
#include <cmath>

std::string RateChoiceText(double rate) {
  const double percent = (rate - 1.0) * 100.0;
  if (!(std::fabs(percent) >= 0.01)) return "normal";
  // Not printf: the host process may run with a locale of its own.
  char digits[400];
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof digits, std::fabs(percent), std::chars_format::fixed, 0);
  if (r.ec != std::errc()) return "normal";
  return std::string(digits, r.ptr) + (percent < 0 ? "% slower" : "% faster");
}
