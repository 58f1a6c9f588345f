// A button that acts only on a second click within a few seconds of the first, so a stray click cannot
// stop the band: the first click arms it (the button then asks for the second), the second acts, and an
// armed button left alone disarms by itself.
#pragma once

#include <cstdint>

constexpr std::uint64_t kSecondClickWindowMs = 3000;

struct SecondClick {
  bool armed = false;
  std::uint64_t armedAtMs = 0;  // monotonic ms of the arming click

  // True while armed at `nowMs` (within the window after the first click).
  bool Armed(std::uint64_t nowMs) const {
    return armed && nowMs >= armedAtMs && nowMs - armedAtMs < kSecondClickWindowMs;
  }
  // A click at `nowMs`: true when it is the second within the window (the caller acts, and the button is
  // disarmed); false when it armed the button.
  bool Click(std::uint64_t nowMs) {
    if (Armed(nowMs)) {
      armed = false;
      return true;
    }
    armed = true;
    armedAtMs = nowMs;
    return false;
  }
  void Disarm() { armed = false; }
  // True (once) when an arming has run out at `nowMs`: the button's caption goes back.
  bool Expired(std::uint64_t nowMs) {
    if (!armed || Armed(nowMs)) return false;
    armed = false;
    return true;
  }
};
