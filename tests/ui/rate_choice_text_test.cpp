/*
 * Checks the wording of playback rates as a percentage slower or faster than normal.
 */
#include "ui/rate_choice_text.h"

#include <gtest/gtest.h>

#include "app/operations.h"

namespace {

// The 21 steps are five percent apart, with normal in the middle at index 10.
TEST(RateChoiceText, TheChooserRunsFromHalfSpeedThroughNormalToOneAndAHalf) {
  const char* expected[kRateChoiceCount] = {
      "50% slower", "45% slower", "40% slower", "35% slower", "30% slower", "25% slower", "20% slower",
      "15% slower", "10% slower", "5% slower",  "normal",     "5% faster",  "10% faster", "15% faster",
      "20% faster", "25% faster", "30% faster", "35% faster", "40% faster", "45% faster", "50% faster"};
  for (std::size_t i = 0; i < kRateChoiceCount; ++i)
    EXPECT_EQ(RateChoiceText(kRateChoices[i]), expected[i]) << i;
}

// 1.00009 is 0.009 percent off and counts as normal; 1.0002 is 0.02 percent off, so it gets a
// direction although it rounds to 0.
TEST(RateChoiceText, RatesWithinAHundredthOfAPercentAreNormal) {
  EXPECT_EQ(RateChoiceText(1.00009), "normal");
  EXPECT_EQ(RateChoiceText(1.0002), "0% faster");
}

}  // namespace
