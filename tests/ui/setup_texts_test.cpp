#include "support/app_access.h"
#include "ui/setup_texts.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/interface_state.h"
#include "support/module_host_fixture.h"

namespace {

TEST(RegionChoices, SetlistSongsAreNotOfferedAndRegionNinetyNineIsASongLikeAnyOther) {
  const std::vector<Region> regions = {{1, "Opener", 0.0, 60.0},   {99, "Encore", 60.0, 120.0},
                                       {2, "", 120.0, 345.0},      {4, "Closer", 345.0, 400.0},
                                       {98, "Late", 400.0, 410.0}, {100, "Later", 410.0, 420.0}};
  const Setlist setlist{{{4, false, false}, {-1, true, false}}, 0};
  const std::vector<ChooserEntry> expected = {{"Opener - 01:00", 1},
                                              {"Encore - 01:00", 99},
                                              {"Song - 03:45", 2},
                                              {"Late - 00:10", 98},
                                              {"Later - 00:10", 100}};
  EXPECT_EQ(ComposeRegionChoices(&setlist, regions), expected);
  EXPECT_EQ(ComposeRegionChoices(nullptr, {{99, "Encore", 0.0, 1.0}}),
            (std::vector<ChooserEntry>{{"Encore - 00:01", 99}}));
}

TEST(RegionChoices, NothingLeftToOfferGivesTheRefusedEntry) {
  const std::vector<ChooserEntry> none = {{"All songs are already in the setlist", kNoRegionChoice}};
  const Setlist all{{{1, false, false}}, 0};
  EXPECT_EQ(ComposeRegionChoices(&all, {{1, "Only", 0.0, 10.0}}), none);
  EXPECT_EQ(ComposeRegionChoices(&all, {}), none);
  // Region 0 is a song like any other, not the placeholder.
  EXPECT_EQ(ComposeRegionChoices(&all, {{0, "Intro", 0.0, 5.0}}),
            (std::vector<ChooserEntry>{{"Intro - 00:05", 0}}));
}

TEST(RegionChoices, AddingNothingSaysWhyByWhetherTheProjectHasASongToOffer) {
  EXPECT_EQ(AddSongRefusalText({}), "Choose a song first.");
  EXPECT_EQ(AddSongRefusalText({{99, "Encore", 0.0, 1.0}}), "This song is already in the setlist.");
  EXPECT_EQ(AddSongRefusalText({{99, "Encore", 0.0, 1.0}, {3, "Only", 1.0, 2.0}}),
            "This song is already in the setlist.");
}

// Auto-start is refused for a pause and for the song right after it, and allowed again from the
// next song on. Pauses look different from those on the live page: they repeat the number of songs
// so far instead of 0 and show dashes instead of an empty duration.
TEST(SetupRows, SongPauseSongNumbersAndTheAutoStartButton) {
  const std::vector<Region> regions = {{1, "First", 0.0, 225.0}, {2, "", 300.0, 4800.0}};
  const Setlist setlist{{{1, false, true}, {-1, true, false}, {2, false, false}, {9, false, false}}, 0};
  const std::vector<SetupRowData> rows = ComposeSetupRows(&setlist, regions);
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    std::uint64_t number;
    int regionId;
    bool isPause;
    bool autoStart;
    bool allowed;
    const char* title;
    const char* duration;
  } expected[] = {
      {1, 1, false, true, true, "First", "03:45"},
      {1, -1, true, false, false, "PAUSE", "--:--"},   // a pause holds the songs before it
      {2, 2, false, false, false, "Song 2", "75:00"},  // follows a pause: no auto-start
      {3, 9, false, false, true, "Song 9", "00:00"},   // region deleted
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].number, expected[i].number) << i;
    EXPECT_EQ(rows[i].regionId, expected[i].regionId) << i;
    EXPECT_EQ(rows[i].isPause, expected[i].isPause) << i;
    EXPECT_EQ(rows[i].autoStart, expected[i].autoStart) << i;
    EXPECT_EQ(rows[i].autoStartAllowed, expected[i].allowed) << i;
    EXPECT_EQ(rows[i].title, expected[i].title) << i;
    EXPECT_EQ(rows[i].duration, expected[i].duration) << i;
    EXPECT_EQ(rows[i].missing, i == 3) << i;
  }
}

// The text names the excess, not the total: 3030 less 2700 is 330 seconds, or 00:05:30. Music that
// fills the set time exactly gives no warning.
TEST(ExceedWarning, OnlyWhenTheMusicIsStrictlyLonger) {
  const struct {
    double music;
    double show;
    const char* text;
  } cases[] = {
      {50 * 60 + 30, 45 * 60, "THE SETLIST EXCEEDS THE SET TIME BY 00:05:30"},
      {45 * 60, 45 * 60, ""},
      {10 * 60, 45 * 60, ""},
      {3 * 3600 + 1, 3600, "THE SETLIST EXCEEDS THE SET TIME BY 02:00:01"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExceedWarningText(c.music, c.show), c.text) << c.music;
}

// Song 7 has no region, so it counts as a song but adds no time: 1500 and 1530 make 3030 seconds.
TEST(SetupSummary, CountsSongsSumsFoundRegionsAndWarns) {
  const std::vector<Region> regions = {{1, "A", 0.0, 1500.0}, {2, "B", 1500.0, 3030.0}};
  const Setlist setlist{{{1, false, false}, {-1, true, false}, {2, false, false}, {7, false, false}}, 0};
  const SetupPageTexts page = ComposeSetupPage(&setlist, regions, 45 * 60, DurationEntryMinutes());
  EXPECT_EQ(page.songCount, 3);  // the song without a region still counts
  EXPECT_DOUBLE_EQ(page.musicSeconds, 3030.0);
  EXPECT_EQ(page.songsText, "SONGS: 3");
  EXPECT_EQ(page.musicTimeText, "MUSIC TIME: 00:50:30");
  EXPECT_EQ(page.exceedText, "THE SETLIST EXCEEDS THE SET TIME BY 00:05:30");
  // Entries start at 5 minutes and go up by 5, so 45 minutes is the ninth entry, index 8.
  EXPECT_EQ(page.durationEntry, 8);  // 45min
  EXPECT_EQ(page.rows.size(), 4u);
  // Both regions are already in the setlist, which leaves only the refusal entry.
  EXPECT_EQ(page.regionChoices.size(), 1u);

  const Setlist empty;
  const SetupPageTexts none = ComposeSetupPage(&empty, regions, 45 * 60, DurationEntryMinutes());
  EXPECT_EQ(none.songsText, "SONGS: 0");
  EXPECT_EQ(none.musicTimeText, "MUSIC TIME: 00:00:00");
  EXPECT_EQ(none.exceedText, "");
  EXPECT_TRUE(none.rows.empty());
}

// 480 minutes in steps of 5 make 96 entries. From 60 on the hours are split off and the minutes
// padded to two digits, so 65 reads 1h05min.
TEST(DurationEntries, FiveMinuteStepsUpToEightHours) {
  const std::vector<int> minutes = DurationEntryMinutes();
  ASSERT_EQ(minutes.size(), 96u);
  EXPECT_EQ(minutes.front(), 5);
  EXPECT_EQ(minutes.back(), 480);
  const struct {
    int minutes;
    const char* text;
  } cases[] = {{5, "5min"}, {45, "45min"}, {55, "55min"}, {60, "1h00min"}, {65, "1h05min"}, {480, "8h00min"}};
  for (const auto& c : cases) EXPECT_EQ(DurationEntryText(c.minutes), c.text);
}

// The nearest entry wins: 47 is 2 from 45 and 3 from 50. Durations outside the list go to its
// ends. The last two cases matter because converting such values straight to an int would be
// undefined.
TEST(DurationEntries, SelectionForAShowDuration) {
  const std::vector<int> minutes = DurationEntryMinutes();
  const struct {
    const char* name;
    double seconds;
    int minutes;
  } cases[] = {
      {"0 min", 0.0, 5},
      {"2 min", 120.0, 5},
      {"44.5 min rounds up", 44.5 * 60, 45},
      {"44.4 min rounds down", 44.4 * 60, 45},
      {"47 min: nearest entry", 47 * 60, 45},
      {"48 min: nearest entry", 48 * 60, 50},
      {"9 h: largest entry", 9 * 3600, 480},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 5},
      {"absurdly long", 1e300, 480},
  };
  for (const auto& c : cases) {
    const int index = SelectDurationEntry(minutes, c.seconds);
    // An index of -1 would turn into a huge subscript in the cast below, so the test must stop
    // first.
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(minutes[static_cast<std::size_t>(index)], c.minutes) << c.name;
  }
  EXPECT_EQ(SelectDurationEntry({10, 20}, 15 * 60), 0);  // a tie goes to the first
  // The list need not be sorted, and of two equal entries the first is taken.
  EXPECT_EQ(SelectDurationEntry({20, 10, 10}, 10 * 60), 1);
  EXPECT_EQ(SelectDurationEntry({}, 2700.0), -1);
}

using SetupTextsFromHost = ModuleHostFixture;

TEST_F(SetupTextsFromHost, ReadsTheInterfaceSetlistAndShowDuration) {
  host.Project().AddRegion(1, "A", 0.0, 1500.0);
  host.Project().AddRegion(2, "B", 1500.0, 3030.0);
  Setlist setlist{{{1, false, false}, {2, false, false}}, 0};
  TheShow().setlist = setlist;
  TheInterface().snapshot.clock.durationSeconds = 45 * 60;
  EXPECT_EQ(CurrentExceedWarningText(TheApp()), "THE SETLIST EXCEEDS THE SET TIME BY 00:05:30");
  EXPECT_EQ(CurrentSetupPage(TheApp(), DurationEntryMinutes()).musicTimeText, "MUSIC TIME: 00:50:30");
  TheInterface().snapshot.clock.durationSeconds = 3030.0;
  EXPECT_EQ(CurrentExceedWarningText(TheApp()), "");
}

}  // namespace
