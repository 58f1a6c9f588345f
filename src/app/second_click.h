// A click that would end something the band cannot get back (a LIVE show) takes effect only when a
// second click follows within 3 s; the first one arms it.
#pragma once

#include <cstdint>

constexpr std::uint64_t kSecondClickMs = 3000;

struct SecondClick {
  bool armed = false;
  std::uint64_t firstMs = 0;  // monotonic ms of the arming click
};

// True when this click, at `nowMs`, follows an armed one within 3 s (the rule is then spent); otherwise
// the click arms the rule and the answer is false.
bool IsSecondClick(SecondClick& rule, std::uint64_t nowMs);
// True once an armed rule has waited longer than 3 s; it is then disarmed.
bool SecondClickExpired(SecondClick& rule, std::uint64_t nowMs);
