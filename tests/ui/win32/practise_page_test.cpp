// The practise page while a section plays, in the real window: the controls that wait while practise
// runs, and the highlight of the marker being played in the markers list.
#include <gtest/gtest.h>

#include <string>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "support/app_access.h"
#include "ui/win32/window_fixture.h"

namespace {

constexpr double kSongStart = 100.0;
constexpr int kMarkers = 30;

class PractiseStatus : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    standin::FakeProject& p = host.Project();
    p.tempo.SetBase(120.0, 4, 4);
    p.AddRegion(1, "Long Song", kSongStart, kSongStart + 10.0 * kMarkers + 10.0);
    // A marker every 10 s from 10 s into the song: more than the list shows at once.
    for (int i = 0; i < kMarkers; ++i) p.AddMarker(i + 1, "Part " + std::to_string(i + 1), MarkerAt(i));
    EnterPractisePage(TheApp());
    RunMs(33);
    list_ = Controls().markersList;
  }
  static double MarkerAt(int i) { return kSongStart + 10.0 * (i + 1); }
  int Top() const { return static_cast<int>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0)); }

  HWND list_ = nullptr;
};

TEST_F(PractiseStatus, TheControlsWaitWhilePractiseRunsAndComeBackWhenItStops) {
  const WindowControls& c = Controls();
  ASSERT_TRUE(Enabled(c.practisePlayButton));
  ASSERT_FALSE(Enabled(c.practiseStopButton));
  Click(c.practisePlayButton);
  RunMs(33);
  ASSERT_TRUE(TheInterface().page == Page::PRACTISE);
  EXPECT_TRUE(Enabled(c.practiseStopButton));
  for (HWND h : {c.practisePlayButton, c.preCount4Button, c.preCount8Button, c.loopButton,
                 c.exitPractiseButton, c.practiseSongCombo, c.practiseStartCombo, c.practiseStopCombo})
    EXPECT_FALSE(Enabled(h)) << GetDlgCtrlID(h);
  EXPECT_TRUE(Enabled(c.rateCombo));

  Click(c.practiseStopButton);
  RunMs(33);
  EXPECT_FALSE(Enabled(c.practiseStopButton));
  EXPECT_TRUE(Enabled(c.practisePlayButton));
  EXPECT_TRUE(Enabled(c.loopButton));
}

TEST_F(PractiseStatus, TheMarkerBeingPlayedIsSelectedAndScrolledToTheTop) {
  Click(Controls().practisePlayButton);
  RunMs(95000, 500);  // from the song start to 195 s: the ninth marker (190 s) was passed last
  ASSERT_TRUE(host.IsPlaying());
  EXPECT_EQ(Selection(list_), 8);
  EXPECT_EQ(Top(), 8);

  Click(Controls().practiseStopButton);
  RunMs(33);
  EXPECT_EQ(Selection(list_), LB_ERR) << "nothing is highlighted once playback stopped";
}

TEST_F(PractiseStatus, HalfAMillisecondBeforeAMarkerAlreadyHighlightsItBeforeTheFirstNothingIs) {
  UpdatePractiseStatus(Win(), MarkerAt(4) - 0.0004, true, true);
  EXPECT_EQ(Selection(list_), 4);
  EXPECT_EQ(Top(), 4);
  UpdatePractiseStatus(Win(), MarkerAt(4) - 0.0006, true, true);
  EXPECT_EQ(Selection(list_), 3);
  UpdatePractiseStatus(Win(), MarkerAt(0) - 1.0, true, true);
  EXPECT_EQ(Selection(list_), LB_ERR);
  UpdatePractiseStatus(Win(), MarkerAt(6), true, false);
  EXPECT_EQ(Selection(list_), LB_ERR) << "not playing";
}

}  // namespace
