// The only place the module reads time. Tests install a ManualClock to drive every reading.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Monotonic milliseconds (the system's tick count).
std::uint64_t TickMs();
// Monotonic nanoseconds.
std::int64_t MonotonicNs();
// Wall clock: milliseconds since 1970-01-01 UTC.
std::int64_t WallMs();
// Local time of day.
TimeOfDay LocalTimeOfDay();
// How far local time is ahead of UTC now, in milliseconds (daylight saving included).
std::int64_t UtcOffsetMs();

// A clock a test moves by hand. While installed, every reading above comes from it.
struct ManualClock {
  ManualClock() = default;
  ManualClock(const ManualClock& other);
  ManualClock& operator=(const ManualClock& other);

  // Atomic: the remote server's threads read the monotonic clock while a test moves it.
  std::atomic<std::uint64_t> tickMs{1000};
  std::int64_t wallMs = 1766000000000;  // a fixed day in December 2025
  TimeOfDay localTime{12, 0, 0};
  int localMs = 0;               // milliseconds past localTime's second, so small steps add up
  std::int64_t utcOffsetMs = 0;  // what UtcOffsetMs reads; independent of localTime

  // Moves all readings forward by `ms`; the time of day wraps at midnight.
  void AdvanceMs(std::uint64_t ms);
  void SetLocalTime(int hour, int minute, int second);
};

// Installs `clock` (null restores the system clock).
void UseManualClock(ManualClock* clock);

}  // namespace platform
