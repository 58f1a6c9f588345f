/*
 * Pins down the exact texts made from times in seconds, row numbers and regions; each test calls
 * the formatters directly, with no window or shared state.
 */
#include "ui/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct ClockCase {
  double seconds;
  const char* hms;
  // Hours are folded into the minutes: 3723.9 s is 62 * 60 + 3, so "62:03" where hms has
  // "01:02:03".
  const char* mmss;
};

TEST(ClockTexts, ClampBelowAtZeroTruncateAndNeverWrapHours) {
  // NaN compares false with everything, so a plain "below zero" test does not catch it.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ClockCase cases[] = {
      {0.0, "00:00:00", "00:00"},         {-5.0, "00:00:00", "00:00"},      {nan, "00:00:00", "00:00"},
      {59.999, "00:00:59", "00:59"},      {225.0, "00:03:45", "03:45"},     {3723.9, "01:02:03", "62:03"},
      {4500.0, "01:15:00", "75:00"},  // a song of 1 h 15 min
      {3600.0, "01:00:00", "60:00"},      {90000.0, "25:00:00", "1500:00"}, {90061.0, "25:01:01", "1501:01"},
      {360000.0, "100:00:00", "6000:00"},
  };
  for (const ClockCase& c : cases) {
    EXPECT_EQ(FormatHms(c.seconds), c.hms) << c.seconds;
    EXPECT_EQ(FormatMmSs(c.seconds), c.mmss) << c.seconds;
  }
}

TEST(ClockTexts, AbsurdLengthsFromAProjectStillGiveAText) {
  // Converting a double this large to an integer type is undefined in C++, so only a non-empty
  // text is asked for.
  EXPECT_FALSE(FormatHms(1e300).empty());
  EXPECT_FALSE(FormatMmSs(std::numeric_limits<double>::infinity()).empty());
}

TEST(RowNumbers, HaveAtLeastTwoDigits) {
  EXPECT_EQ(FormatRowNumber(1), "01");
  EXPECT_EQ(FormatRowNumber(12), "12");
  EXPECT_EQ(FormatRowNumber(123), "123");
}

TEST(SongNames, AnUnnamedRegionIsOfferedWithoutItsNumberButListedWithIt) {
  const Region unnamed{7, "", 10.0, 235.0};  // 3 min 45 s
  // UTF-8 bytes; the space after \xA9 also ends the hex escape. The length 61.5 s truncates to
  // 01:01.
  const Region named{8, "Caf\xC3\xA9 Noir", 0.0, 61.5};
  EXPECT_EQ(RegionEntryText(unnamed), "Song - 03:45");
  EXPECT_EQ(SongTitle(&unnamed, unnamed.id), "Song 7");
  EXPECT_EQ(RegionEntryText(named), "Caf\xC3\xA9 Noir - 01:01");
  EXPECT_EQ(SongTitle(&named, named.id), "Caf\xC3\xA9 Noir");
  // Without a region the title is built from the id alone.
  EXPECT_EQ(SongTitle(nullptr, 12), "Song 12");
}

}  // namespace
