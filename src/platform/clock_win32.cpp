/*
 * Reads the system's clocks through the Windows API and converts their units (performance counter
 * ticks, 100 ns file times) to the milliseconds and nanoseconds that clock_os.h promises.
 */
#include <windows.h>

#include "platform/clock_os.h"

namespace platform {

std::uint64_t OsTickMs() { return GetTickCount64(); }

std::int64_t OsMonotonicNs() {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER counter{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  // Whole seconds and remainder are scaled apart, because counter * 1000000000 would overflow 64
  // bits after about 15 minutes at 10 MHz. At that rate 25000001 ticks give 2 s and a rest of
  // 5000001, so 2500000100 ns.
  const std::int64_t seconds = counter.QuadPart / frequency.QuadPart;
  const std::int64_t rest = counter.QuadPart % frequency.QuadPart;
  return seconds * 1000000000 + rest * 1000000000 / frequency.QuadPart;
}

std::int64_t OsWallMs() {
  // 100-nanosecond ticks since 1601; the Unix epoch lies 11644473600 seconds later.
  FILETIME ft{};
  GetSystemTimeAsFileTime(&ft);
  ULARGE_INTEGER ticks{};
  ticks.LowPart = ft.dwLowDateTime;
  ticks.HighPart = ft.dwHighDateTime;
  return static_cast<std::int64_t>(ticks.QuadPart / 10000) - 11644473600000LL;
}

TimeOfDay OsLocalTimeOfDay() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return TimeOfDay{local.wHour, local.wMinute, local.wSecond};
}

std::int64_t OsUtcOffsetMs() {
  // The same instant read both ways; the difference is the zone's offset, daylight saving included.
  SYSTEMTIME utc{};
  GetSystemTime(&utc);
  SYSTEMTIME local{};
  // The null zone means the one currently active on this machine.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return 0;
  FILETIME utcFile{};
  FILETIME localFile{};
  if (!SystemTimeToFileTime(&utc, &utcFile) || !SystemTimeToFileTime(&local, &localFile)) return 0;
  const auto ticks = [](const FILETIME& f) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  };
  // The ticks are signed, so a zone five hours behind UTC gives -18000000.
  return (ticks(localFile) - ticks(utcFile)) / 10000;  // 100 ns units
}

}  // namespace platform
