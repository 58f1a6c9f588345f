/*
 * Checks the functions that name pages and transports, keep the set of played entries and read or
 * reset the auto-start time. The fixture owns a plain AppState and binds it, and the tests reach
 * the state through TheApp(), TheInterface() and TheShow(). A test writes the fields it needs
 * straight into that state, calls the function under test and reads the fields back. The setlist
 * has to be in place before an entry is marked played, because marking depends on the kind of
 * entry in that row.
 */
#include "support/app_access.h"
#include "app/interface_state.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_state.h"
#include "show/show_state.h"
#include "support/setlist_text.h"

namespace {

class InterfaceStateTest : public ::testing::Test {
 protected:
  AppState module_;
  // Must stay below module_: members are built in the order of declaration and torn down in
  // reverse, so the state exists before it is bound and outlives the binding.
  BoundApp bound_{module_};
};

TEST_F(InterfaceStateTest, PageAndTransportNamesAreThePhonesTexts) {
  const char* pages[] = {"MODE_SELECT", "LIVE",    "SETLIST_SETUP", "PRACTISE",
                         "ABOUT",       "OPTIONS", "SOUND_CHECK",   "FINISHED"};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(PageName(i), pages[i]);
  EXPECT_STREQ(PageName(-1), "UNKNOWN");
  EXPECT_STREQ(PageName(8), "UNKNOWN");

  EXPECT_STREQ(LiveTransportName(0), "NEXT");
  EXPECT_STREQ(LiveTransportName(1), "SELECTED");
  EXPECT_STREQ(LiveTransportName(2), "REPLAY");
  // Number 3 falls back to NEXT, whereas a page number out of range gives UNKNOWN.
  EXPECT_STREQ(LiveTransportName(3), "NEXT");

  EXPECT_TRUE(IsLivePage(Page::LIVE));
  EXPECT_TRUE(IsLivePage(Page::FINISHED));
  EXPECT_FALSE(IsLivePage(Page::SETLIST_SETUP));
}

TEST_F(InterfaceStateTest, ClearingThePlayedSetOffersNextEvenWhenItWasEmpty) {
  // The played set is empty here, so the change from REPLAY to NEXT cannot depend on a mark being
  // removed.
  TheInterface().liveTransport = LiveTransport::REPLAY;
  ClearPlayedSet(TheApp());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);

  TheShow().setlist = SetlistFrom("3 P 5");
  MarkPlayed(TheApp(), 0);
  MarkPlayed(TheApp(), 2);
  TheInterface().liveTransport = LiveTransport::SELECTED;
  ClearPlayedSet(TheApp());
  EXPECT_FALSE(IsPlayed(TheApp(), 0));
  EXPECT_FALSE(IsPlayed(TheApp(), 2));
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
}

TEST_F(InterfaceStateTest, OnlySongEntriesOfTheSetlistCanBeMarkedPlayed) {
  TheShow().setlist = SetlistFrom("3 P 5");
  MarkPlayed(TheApp(), 1);   // a pause
  MarkPlayed(TheApp(), 3);   // past the end
  MarkPlayed(TheApp(), -1);  // before the start
  EXPECT_TRUE(TheInterface().playedSet.empty());
  MarkPlayed(TheApp(), 2);
  // A second mark on the same row adds nothing: the size below stays 1.
  MarkPlayed(TheApp(), 2);
  EXPECT_TRUE(IsPlayed(TheApp(), 2));
  EXPECT_FALSE(IsPlayed(TheApp(), 0));
  EXPECT_EQ(TheInterface().playedSet.size(), 1u);
}

TEST_F(InterfaceStateTest, AutoStartTimeIsValidOnlyInsideTheDay) {
  struct Case {
    int hour;
    int minute;
    bool valid;
  };
  const Case cases[] = {{0, 0, true},    {23, 59, true}, {24, 0, false},
                        {12, 60, false}, {-1, 0, false}, {0, -5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    TheInterface().autoStartHour = c.hour;
    TheInterface().autoStartMinute = c.minute;
    // No case uses 99, so the checks below prove that both outputs are written even when the time
    // is refused, as with 24:00.
    int hour = 99;
    int minute = 99;
    EXPECT_EQ(GetAutoStartTime(TheApp(), hour, minute), c.valid);
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(minute, c.minute);
  }
}

TEST_F(InterfaceStateTest, ResetAutoStartWithoutAWindowClearsTheSettingsAndTheBanner) {
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 20;
  TheInterface().autoStartMinute = 30;
  TheInterface().autoStartBanner = L"SHOW STARTS IN 00:05:00";
  TheInterface().showMarkerNames = false;
  ResetAutoStart(TheApp());
  EXPECT_FALSE(TheInterface().autoStartEnabled);
  EXPECT_EQ(TheInterface().autoStartHour, 0);
  EXPECT_EQ(TheInterface().autoStartMinute, 0);
  EXPECT_TRUE(TheInterface().autoStartBanner.empty());
  EXPECT_FALSE(TheInterface().showMarkerNames);  // nothing else is touched
}

}  // namespace
