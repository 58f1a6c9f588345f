/*
 * Reads the system's clocks through the POSIX time calls: CLOCK_MONOTONIC for spans,
 * CLOCK_REALTIME for the wall clock and localtime_r for local time.
 */
#include <time.h>

#include "platform/clock_os.h"

namespace platform {

// Derived from the nanosecond reading, so both share one origin and can be compared after scaling.
std::uint64_t OsTickMs() { return static_cast<std::uint64_t>(OsMonotonicNs() / 1000000); }

std::int64_t OsMonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t OsWallMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

TimeOfDay OsLocalTimeOfDay() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

std::int64_t OsUtcOffsetMs() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is seconds east of UTC, so one hour ahead gives 3600000 and zones to the west come
  // out negative.
  return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

}  // namespace platform
