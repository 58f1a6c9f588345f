// The second-click guard: a click arms, a second within three seconds acts, an arming runs out.
#include "app/second_click.h"

#include <gtest/gtest.h>

namespace {

TEST(SecondClick, ActsOnlyOnASecondClickWithinTheWindow) {
  const struct {
    const char* what;
    std::uint64_t first, second;
    bool acts;
  } cases[] = {
      {"at once", 10000, 10001, true},
      {"just inside the window", 10000, 10000 + kSecondClickWindowMs - 1, true},
      {"at the window's end", 10000, 10000 + kSecondClickWindowMs, false},
      {"long after", 10000, 60000, false},
      {"the first click at the clock's zero", 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SecondClick guard;
    EXPECT_FALSE(guard.Click(c.first));
    EXPECT_TRUE(guard.Armed(c.first));
    EXPECT_EQ(guard.Click(c.second), c.acts);
    // Acting disarms; a click that came too late arms afresh.
    EXPECT_EQ(guard.Armed(c.second), !c.acts);
  }
}

TEST(SecondClick, AnArmingRunsOutOnceAndADisarmedGuardNeverActs) {
  SecondClick guard;
  EXPECT_FALSE(guard.Expired(5000));
  guard.Click(5000);
  EXPECT_FALSE(guard.Expired(5000 + kSecondClickWindowMs - 1));
  EXPECT_TRUE(guard.Expired(5000 + kSecondClickWindowMs));
  EXPECT_FALSE(guard.Expired(5000 + kSecondClickWindowMs + 1));
  EXPECT_FALSE(guard.Click(9000));
  guard.Disarm();
  EXPECT_FALSE(guard.Armed(9001));
  EXPECT_FALSE(guard.Click(9002));
}

}  // namespace
