// The system's own clocks, one implementation per platform.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {
std::uint64_t OsTickMs();
std::int64_t OsMonotonicNs();
std::int64_t OsWallMs();
TimeOfDay OsLocalTimeOfDay();
std::int64_t OsUtcOffsetMs();
}  // namespace platform
