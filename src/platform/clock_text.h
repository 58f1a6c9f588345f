// Clock texts: a span of seconds as the pages, the state line and gigbolt-remote all write it.
#pragma once

#include <cstdint>
#include <string>

// "hh:mm:ss" of the seconds clamped below at 0 and truncated; hours do not wrap (100 h gives "100:00:00").
std::string FormatHms(double seconds);
// "mm:ss" with the hours folded into the minutes (1 h 15 min gives "75:00"); clamped and truncated the same
// way.
std::string FormatMmSs(double seconds);
// Decimal digits of `value`, zero-padded on the left to at least `width` digits.
std::string ZeroPadded(std::int64_t value, int width);
