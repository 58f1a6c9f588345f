/*
 * Checks the platform time functions in two modes: driven by a manual clock that the test moves,
 * and reading the real system. Installing a ManualClock redirects the free functions until a null
 * pointer is installed. The last test reads the clock object directly and installs nothing.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ManualClock, DrivesEveryReadingAndWrapsTheTimeOfDayAtMidnight) {
  platform::ManualClock clock;
  clock.SetLocalTime(23, 59, 30);
  platform::UseManualClock(&clock);
  const std::uint64_t tick = platform::TickMs();
  const std::int64_t wall = platform::WallMs();
  clock.AdvanceMs(45000);
  EXPECT_EQ(platform::TickMs(), tick + 45000);
  EXPECT_EQ(platform::WallMs(), wall + 45000);
  EXPECT_EQ(platform::MonotonicNs(), static_cast<std::int64_t>(tick + 45000) * 1000000);
  const platform::TimeOfDay t = platform::LocalTimeOfDay();
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 15);
  // The clock is a local variable, so it must be uninstalled before it goes out of scope.
  platform::UseManualClock(nullptr);
}

TEST(SystemClock, MonotonicReadingsNeverGoBackAndTheWallClockIsAfter2020) {
  const std::int64_t a = platform::MonotonicNs();
  const std::int64_t b = platform::MonotonicNs();
  EXPECT_LE(a, b);
  EXPECT_GT(platform::WallMs(), 1577836800000LL);
  const platform::TimeOfDay t = platform::LocalTimeOfDay();
  EXPECT_GE(t.hour, 0);
  EXPECT_LT(t.hour, 24);
}

}  // namespace

namespace {

// Guards the carry of milliseconds: if each 33 ms step were cut to whole seconds, the time would
// stay at 20:29:59.
TEST(ManualClock, SmallStepsAddUpInTheTimeOfDay) {
  platform::ManualClock clock;
  clock.SetLocalTime(20, 29, 59);
  for (int i = 0; i < 31; ++i) clock.AdvanceMs(33);  // 1023 ms in timer-sized steps
  EXPECT_EQ(clock.localTime.hour, 20);
  EXPECT_EQ(clock.localTime.minute, 30);
  EXPECT_EQ(clock.localTime.second, 0);
}

}  // namespace
