// The ready check on the live page before a show and the report's summary on the FINISHED page, as the
// real window shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/temp_folder.h"
#include "ui/win32/window_fixture.h"

namespace {

// SetUp prepares a two-song show with three things out of order, enters the live page by a click
// and lets time run, so that the window has its ready lines before a test looks. FixButtons pairs
// the window's fix buttons with short names, and ShownFixes reduces them to the visible ones. The
// tests compare that list after clicks on the fixes and on the FINISHED page, and check separately
// that the buttons are disabled during playback.
constexpr int kMetronome = 40364;

class ShowBookendsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.Project().AddRegion(1, "Opener", 0.0, 6.0);
    host.Project().AddRegion(2, "Closer", 6.0, 12.0);
    host.Project().AddTrack("Drums");
    host.Project().AddTrack("Keys", 0, true);
    host.RunCommand(kMetronome);
    ASSERT_TRUE(AddSong(TheShow().setlist, 1));
    ASSERT_TRUE(AddSong(TheShow().setlist, 2));
    ASSERT_TRUE(SetShowDurationMinutes(TheApp(), 5));
    // Replaces what the 5-minute setting left: the two regions last 6 s each, 6 + 6 = 12.
    TheShow().clock.durationSeconds = 12.0;  // the set fills its time exactly
    Click(Controls().liveModeButton);
    // The live page puts the rate back to normal when it is entered; the host's own rate control can
    // still change it afterwards.
    host.SetPlayRate(0.8);
    RunMs(1100);
    ASSERT_EQ(TheInterface().page, Page::LIVE);
  }

  struct Fix {
    const char* name;
    HWND button;
  };
  // The order here is the order of the names in ShownFixes, so expected lists must keep it:
  // "unmute" before "rate" before "metronome".
  std::vector<Fix> FixButtons() const {
    const WindowControls& c = Controls();
    return {{"unmute", c.readyUnmuteButton},      {"unsolo", c.readyUnsoloButton},
            {"master", c.readyMasterButton},      {"rate", c.readyRateButton},
            {"repeat", c.readyRepeatButton},      {"selection", c.readySelectionButton},
            {"metronome", c.readyMetronomeButton}};
  }

  // Goes by visibility alone; a button that is shown but disabled is still listed.
  std::vector<std::string> ShownFixes() const {
    std::vector<std::string> shown;
    for (const Fix& fix : FixButtons())
      if (Shown(fix.button)) shown.push_back(fix.name);
    return shown;
  }
};

TEST_F(ShowBookendsTest, TheReadyCheckOffersAFixForEachLineAndEachClickClearsItsLine) {
  // One line each for the muted "Keys" track, the rate of 0.8 and the metronome. The other four of
  // the seven buttons stay hidden.
  ASSERT_EQ(TheInterface().ready.lines.size(), 3u);
  EXPECT_EQ(ShownFixes(), (std::vector<std::string>{"unmute", "rate", "metronome"}));
  for (const Fix& fix : FixButtons()) {
    if (Shown(fix.button)) {
      EXPECT_TRUE(Enabled(fix.button)) << fix.name;
    }
  }
  // The fixes stand on their lines, above the list.
  EXPECT_LT(PlacedRect(Controls().readyUnmuteButton).top, PlacedRect(Controls().readyRateButton).top);
  EXPECT_LT(PlacedRect(Controls().readyMetronomeButton).bottom, PlacedRect(Controls().liveSetlistList).top);
  const int listTopBefore = PlacedRect(Controls().liveSetlistList).top;

  Click(Controls().readyRateButton);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
  EXPECT_EQ(ShownFixes(), (std::vector<std::string>{"unmute", "metronome"}));
  // With two lines left instead of three, the list moves up; y grows downwards, so its top gets
  // smaller.
  EXPECT_LT(PlacedRect(Controls().liveSetlistList).top, listTopBefore);
  Click(Controls().readyUnmuteButton);
  EXPECT_FALSE(host.Project().Track(1).mute);
  Click(Controls().readyMetronomeButton);
  // Only bit 0 is looked at, and a setting the host does not have counts as 0.
  EXPECT_EQ(host.ConfigInt("projmetroen").value_or(0) & 1, 0);
  EXPECT_TRUE(ShownFixes().empty());
  EXPECT_TRUE(TheInterface().ready.lines.empty());
}

TEST_F(ShowBookendsTest, TheFixesAreDisabledWhileASongPlays) {
  ASSERT_TRUE(host.RunAction("Gigbolt_EnginePlayCurrent"));
  RunMs(100);
  ASSERT_TRUE(TheShow().live.playing);
  for (const Fix& fix : FixButtons()) {
    if (Shown(fix.button)) {
      EXPECT_FALSE(Enabled(fix.button)) << fix.name;
    }
  }
  StopEngine(TheShow());
  RunMs(100);
  EXPECT_TRUE(Enabled(Controls().readyRateButton));
}

TEST_F(ShowBookendsTest, TheFinishedPageShowsTheSummaryAboveTheListAndNoFixes) {
  ScopedTempFolder folder;
  // The project's path decides where the report goes and how its name begins: "gig.rpp" in this
  // folder leads to the one file starting with "gig-show-" counted at the end.
  host.SetProjectPath(folder.Path().string() + "\\gig.rpp");
  RunMs(100);
  Click(Controls().startShowButton);
  RunMs(7000, 100);
  Click(Controls().endShowButton);
  RunMs(100);
  ASSERT_EQ(TheInterface().page, Page::FINISHED);
  ASSERT_TRUE(TheInterface().finished.present);
  EXPECT_EQ(TheInterface().finished.file, ReportFileState::Written);
  EXPECT_TRUE(ShownFixes().empty());
  // The list leaves room for the summary's five lines below the transport buttons.
  EXPECT_GE(PlacedRect(Controls().liveSetlistList).top, 349 + 4 * 26);
  EXPECT_EQ(folder.FilesStartingWith("gig-show-").size(), 1u);
}

}  // namespace
