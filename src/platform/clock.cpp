/*
 * Serves the program's time readings from one of two sources: the installed ManualClock when
 * g_manual is set, the system functions of clock_os.h otherwise. Each reading tests the pointer
 * anew, so installing or removing a clock takes effect at the next call. AdvanceMs moves the
 * monotonic, wall and local readings together, while utcOffsetMs stays as it was set.
 */
#include "platform/clock.h"

#include "platform/clock_os.h"

namespace platform {

namespace {
// Not owned: an installed clock must outlive its use here, until UseManualClock gets null or
// another clock.
ManualClock* g_manual = nullptr;
}

// Written out because std::atomic cannot be copied; a new field must be added here and in
// operator= too.
ManualClock::ManualClock(const ManualClock& other)
    : tickMs(other.tickMs.load()),
      wallMs(other.wallMs),
      localTime(other.localTime),
      localMs(other.localMs),
      utcOffsetMs(other.utcOffsetMs) {}

ManualClock& ManualClock::operator=(const ManualClock& other) {
  tickMs = other.tickMs.load();
  wallMs = other.wallMs;
  localTime = other.localTime;
  localMs = other.localMs;
  utcOffsetMs = other.utcOffsetMs;
  return *this;
}

void ManualClock::AdvanceMs(std::uint64_t ms) {
  tickMs += ms;
  wallMs += static_cast<std::int64_t>(ms);
  const std::uint64_t dayMs = 24ull * 3600 * 1000;
  // Works in milliseconds of the day: 23:59:59 with localMs 900, advanced by 200, gives 86400100,
  // which wraps to 100, so 00:00:00 with localMs 100.
  std::uint64_t ofDay =
      (static_cast<std::uint64_t>(localTime.hour) * 3600 + localTime.minute * 60 + localTime.second) * 1000 +
      static_cast<std::uint64_t>(localMs) + ms;
  ofDay %= dayMs;
  localMs = static_cast<int>(ofDay % 1000);
  const std::uint64_t seconds = ofDay / 1000;
  localTime.hour = static_cast<int>(seconds / 3600);
  localTime.minute = static_cast<int>((seconds % 3600) / 60);
  localTime.second = static_cast<int>(seconds % 60);
}

void ManualClock::SetLocalTime(int hour, int minute, int second) {
  localTime.hour = hour;
  localTime.minute = minute;
  localTime.second = second;
  // Drops the leftover fraction, so the next AdvanceMs counts from a whole second.
  localMs = 0;
}

void UseManualClock(ManualClock* clock) { g_manual = clock; }

std::uint64_t TickMs() { return g_manual != nullptr ? g_manual->tickMs.load() : OsTickMs(); }

std::int64_t MonotonicNs() {
  if (g_manual != nullptr) return static_cast<std::int64_t>(g_manual->tickMs) * 1000000;
  return OsMonotonicNs();
}

std::int64_t WallMs() { return g_manual != nullptr ? g_manual->wallMs : OsWallMs(); }

TimeOfDay LocalTimeOfDay() { return g_manual != nullptr ? g_manual->localTime : OsLocalTimeOfDay(); }

std::int64_t UtcOffsetMs() { return g_manual != nullptr ? g_manual->utcOffsetMs : OsUtcOffsetMs(); }

}  // namespace platform
