#include "support/app_access.h"
#include "ui/live_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "platform/clock.h"
#include "show/snapshot.h"
#include "support/module_host_fixture.h"

namespace {

// Closeness to a whole number counts from both sides: 120.004 and 119.995 both show as 120, and
// 89.991 as 90. At 99.99 the distance is a full hundredth, so the decimals stay.
TEST(TempoTexts, WholeWithinAHundredthElseTwoDecimals) {
  const struct {
    double tempo;
    const char* text;
  } cases[] = {
      {120.004, "120"},    {119.995, "120"}, {120.5, "120.50"}, {99.99, "99.99"},
      {133.333, "133.33"}, {60.0, "60"},     {89.991, "90"},
  };
  for (const auto& c : cases) EXPECT_EQ(BpmText(c.tempo), c.text) << c.tempo;
}

// The valid flag decides, not the numbers: the last case carries 4/4 and still gives dashes.
TEST(TempoTexts, TimeSignatureOrDashes) {
  EXPECT_EQ(TimeSignatureText(TimeSignature{true, 7, 8, 120.0}), "7/8");
  EXPECT_EQ(TimeSignatureText(TimeSignature{true, 12, 16, 90.0}), "12/16");
  EXPECT_EQ(TimeSignatureText(TimeSignature{false, 4, 4, 0.0}), "--");
}

// The two flags say whether the text shown so far is empty. An unset result tells the caller to
// keep what it has, so a failed lookup does not wipe a good text. Each text is judged by itself,
// as the last case shows: the time signature stays while the BPM is filled. The divided tempo is
// rounded to a whole number, 121.6 to 122, where a valid tempo of 120.5 keeps its decimals; a
// divided tempo of 0 counts as unknown.
TEST(TempoTexts, AFailedLookupFillsOnlyEmptyCaches) {
  const TimeSignature invalid{false, 0, 0, 0.0};
  const struct {
    const char* name;
    TimeSignature sig;
    bool sigEmpty;
    bool bpmEmpty;
    double dividedBpm;
    std::optional<std::string> sigText;
    std::optional<std::string> bpmText;
  } cases[] = {
      {"valid replaces both", {true, 7, 8, 120.5}, false, false, 0.0, "7/8", "120.50"},
      {"invalid, empty caches, divided tempo known", invalid, true, true, 121.6, "--", "122"},
      {"invalid, empty caches, no divided tempo", invalid, true, true, 0.0, "--", "--"},
      {"invalid after a good lookup keeps the texts", invalid, false, false, 121.6, std::nullopt,
       std::nullopt},
      {"invalid, only the BPM cache empty", invalid, false, true, 90.0, std::nullopt, "90"},
  };
  for (const auto& c : cases) {
    const TempoTextUpdate update = ComposeTempoTexts(c.sig, c.sigEmpty, c.bpmEmpty, c.dividedBpm);
    EXPECT_EQ(update.timeSignature, c.sigText) << c.name;
    EXPECT_EQ(update.bpm, c.bpmText) << c.name;
  }
}

// Two markers share position 20.0, and from there on index 2, the later of them, is the answer.
// Before the first marker there is no section, which is -1. At 19.999 the section is still the
// first one.
TEST(CurrentSection, GreatestPositionNotAfterThePlayPositionLaterOfEqualOnes) {
  const std::vector<ProjectMarker> markers = {
      {"Intro", 10.0, 1, 0}, {"Verse", 20.0, 2, 0}, {"Verse 2", 20.0, 3, 0}, {"Chorus", 30.0, 4, 0}};
  const struct {
    double position;
    int index;
  } cases[] = {{5.0, -1}, {10.0, 0}, {19.999, 0}, {20.0, 2}, {25.0, 2}, {100.0, 3}};
  for (const auto& c : cases) EXPECT_EQ(CurrentSectionIndex(markers, c.position), c.index) << c.position;
  // The host's order need not be sorted: position decides, not the place in the list.
  EXPECT_EQ(CurrentSectionIndex({{"Late", 30.0, 1, 0}, {"Early", 10.0, 2, 0}}, 20.0), 1);
}

// Holds a named region with three markers and an unnamed one without any. The lister stands in for
// the marker lookup and counts its calls, so a test can tell whether markers were asked for at
// all.
class ItemTitle : public ::testing::Test {
 protected:
  std::vector<Region> regions = {{3, "Opener", 100.0, 200.0}, {4, "", 200.0, 300.0}};
  std::vector<ProjectMarker> markers = {{"Intro", 100.0, 1, 0}, {"", 150.0, 2, 0}, {"Solo", 170.0, 3, 0}};
  int listed = 0;
  MarkerLister lister = [this](const Region& r) {
    ++listed;
    return r.id == 3 ? markers : std::vector<ProjectMarker>();
  };

  Setlist At(std::vector<SetlistItem> items, int current) { return Setlist{std::move(items), current}; }
};

// Three ways to have no current item: no setlist, an empty one, and an index of 1 where the list
// has one entry. The last must be caught before the entry is read.
TEST_F(ItemTitle, WithoutACurrentItemADash) {
  EXPECT_EQ(ComposeItemTitle(nullptr, regions, true, 0.0, lister), "-");
  const Setlist empty;
  EXPECT_EQ(ComposeItemTitle(&empty, regions, true, 0.0, lister), "-");
  const Setlist beyond = At({{3, false, false}}, 1);
  EXPECT_EQ(ComposeItemTitle(&beyond, regions, true, 0.0, lister), "-");
}

// At 160.0 the unnamed marker at 150.0 is the current section; the title then shows no section and
// does not go back to Intro. The number in "Song 4" and "Song 9" is the region's id, not the place
// in the setlist, where these entries stand at 2 and 3. A pause ignores the section even with the
// option on.
TEST_F(ItemTitle, SongPauseAndSection) {
  const Setlist songs = At({{3, false, false}, {-1, true, false}, {4, false, false}, {9, false, false}}, 0);
  const struct {
    const char* name;
    int current;
    bool showSection;
    double position;
    const char* title;
  } cases[] = {
      {"marker exactly at the position", 0, true, 100.0, "Opener - Intro"},
      {"later marker", 0, true, 180.0, "Opener - Solo"},
      {"marker with an empty name adds nothing", 0, true, 160.0, "Opener"},
      {"before the first marker", 0, true, 99.0, "Opener"},
      {"option off or not a live page", 0, false, 180.0, "Opener"},
      {"pause", 1, true, 180.0, "PAUSE"},
      {"unnamed region", 2, true, 250.0, "Song 4"},
      {"missing region", 3, true, 180.0, "Song 9"},
  };
  for (const auto& c : cases) {
    Setlist s = songs;
    s.currentIndex = c.current;
    EXPECT_EQ(ComposeItemTitle(&s, regions, c.showSection, c.position, lister), c.title) << c.name;
  }
}

// The titles are thrown away, as only the lister's count matters. The first call has sections on
// but no region 9 to list; the second finds its region but has sections off.
TEST_F(ItemTitle, MarkersAreListedOnlyForAFoundRegionWithSectionsShown) {
  const Setlist missing = At({{9, false, false}}, 0);
  ComposeItemTitle(&missing, regions, true, 0.0, lister);
  const Setlist off = At({{3, false, false}}, 0);
  ComposeItemTitle(&off, regions, false, 0.0, lister);
  EXPECT_EQ(listed, 0);
}

TEST(LiveLines, StatusByShowStatusAndPlaying) {
  EXPECT_EQ(LiveStatusText(ShowStatus::LIVE, true), "PLAYING");
  EXPECT_EQ(LiveStatusText(ShowStatus::LIVE, false), "STOPPED");
  EXPECT_EQ(LiveStatusText(ShowStatus::FINISHED, false), "SHOW FINISHED");
  EXPECT_EQ(LiveStatusText(ShowStatus::PREPARED, false), "SHOW READY");
}

// The flag rules over the number: 330 seconds without it give an empty text, and with it 00:05:30.
// A negative delay shows as zero.
TEST(LiveLines, DelayOnlyWhileFlagged) {
  EXPECT_EQ(DelayText(false, 330.0), "");
  EXPECT_EQ(DelayText(true, 330.0), "DELAY  00:05:30");
  EXPECT_EQ(DelayText(true, -4.0), "DELAY  00:00:00");
}

// Without tempo the given texts are ignored, and 3723.5 seconds show as 01:02:03 with the half
// second dropped. With tempo, an empty text becomes dashes, so the line keeps its three parts.
TEST(LiveLines, ShowTimeWithAndWithoutTempo) {
  EXPECT_EQ(ShowTimeLine(3723.5, false, "7/8", "120"), "Show Time: 01:02:03");
  EXPECT_EQ(ShowTimeLine(-3.0, true, "", ""),
            "Show Time: 00:00:00      |      Time Signature: --      |      BPM: --");
  EXPECT_EQ(ShowTimeLine(61.0, true, "7/8", "120.50"),
            "Show Time: 00:01:01      |      Time Signature: 7/8      |      BPM: 120.50");
}

// A pause has number 0 and uses up none, so the song after it is number 2. Durations count minutes
// beyond the hour: 4500 seconds are 75:00. The entry for region 9, which is not in the list, still
// gets a number and a title, with a duration of zero.
TEST(LiveRows, SongsAreNumberedPausesAreNot) {
  const std::vector<Region> regions = {{1, "First", 0.0, 4500.0}, {2, "", 5000.0, 5225.0}};
  const Setlist setlist{{{1, false, false}, {-1, true, true}, {2, false, true}, {9, false, false}}, 2};
  const PlayedSet played = {0, 1};  // a pause index in the set marks nothing
  const std::vector<LiveRowData> rows = ComposeLiveRows(&setlist, regions, played);
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    std::uint64_t number;
    bool isPause;
    bool autoStart;
    bool played;
    bool current;
    const char* title;
    const char* duration;
  } expected[] = {
      {1, false, false, true, false, "First", "75:00"},
      {0, true, true, false, false, "PAUSE", ""},
      {2, false, true, false, true, "Song 2", "03:45"},
      {3, false, false, false, false, "Song 9", "00:00"},  // its region was deleted
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].number, expected[i].number) << i;
    EXPECT_EQ(rows[i].isPause, expected[i].isPause) << i;
    EXPECT_EQ(rows[i].autoStart, expected[i].autoStart) << i;
    EXPECT_EQ(rows[i].played, expected[i].played) << i;
    EXPECT_EQ(rows[i].current, expected[i].current) << i;
    EXPECT_EQ(rows[i].title, expected[i].title) << i;
    EXPECT_EQ(rows[i].duration, expected[i].duration) << i;
  }
  // Just the last row, whose region is gone, may be flagged as missing; the pause has no region
  // either but is not.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].missing, i == 3) << i;
  // A song with auto-start gets a sign in front of its title, and one without it shows the title
  // alone.
  EXPECT_EQ(LiveRowTitleText(rows[2]), "\xE2\x86\xB3 Song 2");
  EXPECT_EQ(LiveRowTitleText(rows[0]), "First");
  EXPECT_TRUE(ComposeLiveRows(nullptr, regions, played).empty());
}

// No banner shows within the scheduled minute itself. Once that minute is over, the countdown runs
// to the same time on the next day: at 20:01:00 a start at 20:00 is 23:59:00 away, and at 23:50:00
// one at 00:15 is 25 minutes away. An hour or minute out of range gives no banner, as if switched
// off.
TEST(AutoStartBanners, CountDownToALaterTimeTodayOnly) {
  const struct {
    const char* name;
    bool enabled;
    int hour;
    int minute;
    platform::TimeOfDay now;
    const char* text;  // empty: no banner
  } cases[] = {
      {"half a minute before",
       true,
       20,
       0,
       {19, 59, 30},
       "AUTO-START SCHEDULED FOR 20:00    STARTS IN 00:00:30"},
      {"from midnight", true, 23, 59, {0, 0, 0}, "AUTO-START SCHEDULED FOR 23:59    STARTS IN 23:59:00"},
      {"one second after midnight, inside the minute", true, 0, 0, {0, 0, 1}, ""},
      {"at the time", true, 20, 0, {20, 0, 0}, ""},
      {"inside the minute", true, 20, 0, {20, 0, 59}, ""},
      {"after the minute: tomorrow's",
       true,
       20,
       0,
       {20, 1, 0},
       "AUTO-START SCHEDULED FOR 20:00    STARTS IN 23:59:00"},
      {"after midnight, set the evening before",
       true,
       0,
       15,
       {23, 50, 0},
       "AUTO-START SCHEDULED FOR 00:15    STARTS IN 00:25:00"},
      {"switched off", false, 20, 0, {19, 0, 0}, ""},
      {"hour 24", true, 24, 0, {1, 0, 0}, ""},
      {"minute 60", true, 20, 60, {1, 0, 0}, ""},
      {"negative hour", true, -1, 0, {0, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    // A missing banner is compared as an empty string, so one table serves both outcomes.
    const std::optional<AutoStartBanner> banner = ComposeAutoStartBanner(c.enabled, c.hour, c.minute, c.now);
    EXPECT_EQ(banner ? banner->Text() : std::string(), c.text) << c.name;
  }
  // The two halves can also be read apart; Text() joins them with four spaces.
  const std::optional<AutoStartBanner> banner = ComposeAutoStartBanner(true, 20, 0, {19, 59, 30});
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->scheduled, "AUTO-START SCHEDULED FOR 20:00");
  EXPECT_EQ(banner->countdown, "STARTS IN 00:00:30");
}

// The readers gather their data from the host and the interface state.
class LiveTextsFromHost : public ModuleHostFixture {
 protected:
  Setlist setlist{{{3, false, false}}, 0};

  // The reading comes last, since it has to see the cursor and the setlist set above it. With the
  // cursor at 160.0, Bridge at 150.0 is the current section.
  void SetUp() override {
    ModuleHostFixture::SetUp();
    host.Project().AddRegion(3, "Opener", 100.0, 200.0);
    host.Project().AddMarker(1, "Intro", 100.0);
    host.Project().AddMarker(2, "Bridge", 150.0);
    host.Project().AddMarker(5, "After", 250.0);  // outside the region
    host.SetEditCursor(160.0);                    // stopped: the play position is the edit cursor
    TheShow().setlist = setlist;
    TakeTheTicksReading();
  }

  // What a tick does before the views redraw: the host's position is read once for all of them.
  void TakeTheTicksReading() {
    PublishSnapshot(TheShow());
    RefreshFromEngine(TheApp());
  }
};

// The finished page counts as a live page here, and the setup page does not. The section needs
// both the page and the option, so either one alone leaves just the song's name.
TEST_F(LiveTextsFromHost, SectionOnlyOnLivePagesWithTheOptionOn) {
  const struct {
    Page page;
    bool option;
    const char* title;
  } cases[] = {
      {Page::LIVE, true, "Opener - Bridge"},
      {Page::FINISHED, true, "Opener - Bridge"},
      {Page::SETLIST_SETUP, true, "Opener"},
      {Page::LIVE, false, "Opener"},
  };
  for (const auto& c : cases) {
    TheInterface().page = c.page;
    TheInterface().showMarkerNames = c.option;
    EXPECT_EQ(CurrentItemTitle(TheApp()), c.title) << static_cast<int>(c.page);
  }
}

TEST_F(LiveTextsFromHost, TempoAtThePlayPositionFallingBackToTheDividedTempo) {
  host.Project().tempo.SetBase(119.995, 7, 8);
  // Forgets the calls made so far, so that the counts below belong to the tempo reader alone.
  host.ClearCalls();
  TempoTextUpdate update = CurrentTempoTexts(TheApp(), true, true);
  EXPECT_EQ(update.timeSignature, "7/8");
  EXPECT_EQ(update.bpm, "120");
  const std::vector<standin::HostCall> asked = host.CallsNamed("TimeMap_GetTimeSigAtTime");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].args, "160");  // the position it was read at
  // A valid time signature brings its own tempo, so the divided tempo must not be asked for.
  EXPECT_EQ(host.CallCount("TimeMap_GetDividedBpmAtTime"), 0);

  // A host that gives no time signature: the divided tempo stands in for the BPM.
  host.Omit("TimeMap_GetTimeSigAtTime");
  BindHost();
  host.Project().tempo.SetBase(95.2, 4, 4);
  update = CurrentTempoTexts(TheApp(), true, true);
  EXPECT_EQ(update.timeSignature, "--");
  EXPECT_EQ(update.bpm, "95");
  update = CurrentTempoTexts(TheApp(), false, false);
  EXPECT_FALSE(update.timeSignature);
  EXPECT_FALSE(update.bpm);
  // Two reads were made since the function was left out, but just one asked for the divided tempo:
  // with both texts already filled there was nothing to fall back for.
  EXPECT_EQ(host.CallCount("TimeMap_GetDividedBpmAtTime"), 1);

  // A host without any of the tempo lookups.
  g_host.TimeMap_GetTimeSigAtTime = nullptr;
  // With both pointers null the reader must test them before calling, and it ends at dashes.
  g_host.TimeMap_GetDividedBpmAtTime = nullptr;
  update = CurrentTempoTexts(TheApp(), true, true);
  EXPECT_EQ(update.timeSignature, "--");
  EXPECT_EQ(update.bpm, "--");
}

// The region runs from 100.0 to 200.0, hence 01:40. The setlist is emptied without a new reading
// of the host, and the rows follow at once: they come from the show's setlist as it stands at the
// call.
TEST_F(LiveTextsFromHost, RowsFromTheInterfaceSetlistAndPlayedSet) {
  TheInterface().playedSet = {0};
  const std::vector<LiveRowData> rows = CurrentLiveRows(TheApp());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "Opener");
  EXPECT_EQ(rows[0].duration, "01:40");
  EXPECT_TRUE(rows[0].played);
  TheShow().setlist = Setlist{};
  EXPECT_TRUE(CurrentLiveRows(TheApp()).empty());
}

// The clock is read anew at each call. After 29 seconds one second is left, and one more reaches
// 20:00:00, where the scheduled minute begins and the banner goes.
TEST_F(LiveTextsFromHost, BannerFromTheSettingsAndTheLocalClock) {
  clock.SetLocalTime(19, 59, 30);
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 20;
  TheInterface().autoStartMinute = 0;
  EXPECT_EQ(CurrentAutoStartBannerText(TheApp()), "AUTO-START SCHEDULED FOR 20:00    STARTS IN 00:00:30");
  clock.AdvanceMs(29000);
  EXPECT_EQ(CurrentAutoStartBannerText(TheApp()), "AUTO-START SCHEDULED FOR 20:00    STARTS IN 00:00:01");
  clock.AdvanceMs(1000);
  EXPECT_EQ(CurrentAutoStartBannerText(TheApp()), "");
}

}  // namespace
