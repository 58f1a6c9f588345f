// Every page's controls as the real window shows them: which are visible, which are enabled, and
// where each one sits, computed from the window's real client size. A control a page does not name
// must be hidden and disabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "ui/page_transitions.h"
#include "ui/win32/control_table.h"
#include "ui/win32/window_fixture.h"

namespace {

using W = WindowControls;

struct Placement {
  ControlSlot slot;
  int x, y, width, height;
  bool enabled;
};

struct PageCase {
  const char* name;
  std::function<void()> enter;
  std::function<std::vector<Placement>(int W, int H)> expected;
};

std::vector<Placement> MenuPage(int Wd, int) {
  std::vector<Placement> p;
  int y = 390;
  for (ControlSlot slot : {&W::liveModeButton, &W::practiseModeButton, &W::soundCheckButton,
                           &W::optionsButton, &W::aboutButton, &W::hideInterfaceButton}) {
    p.push_back({slot, 60, y, Wd - 120, 50, true});
    y += 58;
  }
  return p;
}

// The live page of a show that has not started, auto-start off.
std::vector<Placement> PreparedLivePage(int Wd, int H) {
  const int half = (Wd - 40) / 2;
  return {
      {&W::startShowButton, 15, 27, half, 44, true},
      {&W::endShowButton, half + 25, 27, half, 44, false},
      {&W::liveSetlistList, 15, 73, Wd - 30, std::max(100, H - 173), true},
      {&W::showSetupButton, 15, H - 92, Wd - 30, 38, true},
      {&W::exitLiveButton, 15, H - 48, Wd - 30, 38, true},
  };
}

std::vector<Placement> SetupPage(int Wd, int H) {
  return {
      {&W::showDurationLabel, 33, 46, 125, 26, true},
      {&W::durationCombo, 158, 47, 100, 24, true},
      {&W::startTimeLabel, 280, 46, 90, 26, true},
      {&W::hourCombo, 370, 47, 45, 24, false},
      {&W::hourUnitLabel, 417, 46, 16, 26, true},
      {&W::minuteCombo, 435, 47, 45, 24, false},
      {&W::minuteUnitLabel, 482, 46, 16, 26, true},
      {&W::autoStartLabel, 280, 78, 125, 26, true},
      {&W::autoStartCheck, 405, 81, 20, 20, true},
      {&W::setupSetlistList, 15, 230, Wd - 30, std::max(160, H - 378), true},
      {&W::regionCombo, 15, H - 140, Wd - 74, 34, true},
      {&W::addSongButton, Wd - 51, H - 140, 36, 34, true},
      {&W::addPauseButton, 15, H - 98, Wd - 30, 40, true},
      {&W::backToLiveButton, 15, H - 50, Wd - 30, 40, true},
  };
}

std::vector<Placement> PractisePage(int Wd, int H) {
  return {
      {&W::practiseSongLabel, 15, 64, 100, 26, true},
      {&W::practiseSongCombo, 120, 62, Wd - 135, 34, true},
      {&W::markersLabel, 15, 106, 190, 24, true},
      {&W::markersList, 15, 130, Wd - 30, H - 368, true},
      {&W::rateLabel, 15, H - 230, 145, 34, true},
      {&W::rateCombo, 160, H - 230, 190, 34, true},
      {&W::practiseStartLabel, 15, H - 183, 100, 26, true},
      {&W::practiseStartCombo, 120, H - 188, Wd - 135, 34, true},
      {&W::practiseStopLabel, 15, H - 141, 100, 26, true},
      {&W::practiseStopCombo, 120, H - 146, Wd - 135, 34, true},
      {&W::practisePlayButton, 15, H - 104, 105, 46, true},
      {&W::practiseStopButton, 128, H - 104, Wd - 447, 46, false},
      {&W::loopButton, Wd - 311, H - 104, 70, 46, false},
      {&W::preCount4Button, Wd - 233, H - 104, 105, 46, false},
      {&W::preCount8Button, Wd - 120, H - 104, 105, 46, false},
      {&W::exitPractiseButton, 15, H - 50, Wd - 30, 40, true},
  };
}

std::vector<Placement> SoundCheckPage(int Wd, int H) {
  return {
      {&W::practiseSongLabel, 15, 42, 70, 34, true},
      {&W::practiseSongCombo, 93, 38, Wd - 108, 34, true},
      {&W::practiseStartLabel, 15, 83, 70, 34, true},
      {&W::practiseStartCombo, 93, 79, Wd - 108, 34, true},
      {&W::practiseStopLabel, 15, 124, 70, 34, true},
      {&W::practiseStopCombo, 93, 120, Wd - 108, 34, true},
      {&W::practisePlayButton, 15, 163, 95, 42, true},
      {&W::practiseStopButton, 117, 163, Wd - 438, 42, false},
      {&W::loopButton, Wd - 314, 163, 75, 42, true},
      {&W::preCount4Button, Wd - 232, 163, 105, 42, true},
      {&W::preCount8Button, Wd - 120, 163, 105, 42, true},
      {&W::tracksTitleLabel, 19, 218, Wd - 38, 22, true},
      {&W::tracksList, 15, 245, Wd - 30, std::max(100, H - 301), true},
      {&W::soundCheckExitButton, 15, H - 48, Wd - 30, 38, true},
  };
}

std::vector<Placement> OptionsPage(int Wd, int H) {
  return {
      {&W::markerNamesCheck, 43, 105, Wd - 75, 36, true},
      {&W::timeSigBpmCheck, 43, 150, Wd - 75, 36, true},
      {&W::exitOptionsButton, 15, H - 48, Wd - 30, 38, true},
  };
}

std::vector<Placement> AboutPage(int Wd, int H) {
  const int half = (Wd - 38) / 2;
  return {
      {&W::aboutBackButton, 15, H - 48, half, 38, true},
      {&W::donateButton, half + 23, H - 48, half, 38, true},
  };
}

class WindowLayout : public WindowFixture, public testing::WithParamInterface<PageCase> {};

void PrintTo(const PageCase& page, std::ostream* os) { *os << page.name; }

std::string Describe(HWND control) {
  const std::wstring text = TextOf(control);
  return "control id " + std::to_string(GetDlgCtrlID(control)) + " text \"" +
         std::string(text.begin(), text.end()) + "\"";
}

TEST_P(WindowLayout, EveryControlIsPlacedShownAndEnabledAsThePageSays) {
  host.Project().AddRegion(1, "Opener", 0.0, 200.0);
  host.Project().AddTrack("Drums");
  GetParam().enter();
  const SIZE client = ClientSize();
  // The fixed outer size leaves the same client area every time; the layout reads it, not a constant.
  ASSERT_GT(client.cx, 500);
  ASSERT_GT(client.cy, 700);
  const std::vector<Placement> expected = GetParam().expected(client.cx, client.cy);

  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(kControlTable[i]);
    ASSERT_NE(control, nullptr);
    const auto placed = std::find_if(expected.begin(), expected.end(),
                                     [&](const Placement& p) { return Ctl(p.slot) == control; });
    SCOPED_TRACE(Describe(control));
    if (placed == expected.end()) {
      EXPECT_FALSE(Shown(control));
      EXPECT_FALSE(Enabled(control));
      continue;
    }
    EXPECT_TRUE(Shown(control));
    EXPECT_EQ(Enabled(control), placed->enabled);
    const RECT r = PlacedRect(control);
    EXPECT_EQ(r.left, placed->x);
    EXPECT_EQ(r.top, placed->y);
    EXPECT_EQ(r.right - r.left, placed->width);
    if (!IsChooser(control)) {
      EXPECT_EQ(r.bottom - r.top, placed->height);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WindowLayout,
    testing::Values(PageCase{"ModeSelect", [] { EnterModeSelect(); }, MenuPage},
                    PageCase{"Live", [] { EnterLivePage(); }, PreparedLivePage},
                    PageCase{"SetlistSetup", [] { EnterSetupPage(); }, SetupPage},
                    PageCase{"Practise", [] { EnterPractisePage(); }, PractisePage},
                    PageCase{"SoundCheck", [] { EnterSoundCheckPage(); }, SoundCheckPage},
                    PageCase{"Options", [] { EnterOptionsPage(); }, OptionsPage},
                    PageCase{"About", [] { EnterAboutPage(); }, AboutPage}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

using WindowLayoutDetails = WindowFixture;

RECT LiveListRect() { return PlacedRect(g_controls.liveSetlistList); }

TEST_F(WindowLayoutDetails, TheLiveListMakesRoomForTheAutoStartBannerOnlyWhileThatIsOn) {
  EnterSetupPage();
  SendMessageW(g_controls.autoStartCheck, BM_SETCHECK, BST_CHECKED, 0);
  Click(g_controls.autoStartCheck);
  ASSERT_TRUE(TheInterface().autoStartEnabled);
  EXPECT_TRUE(Enabled(g_controls.hourCombo));
  EXPECT_TRUE(Enabled(g_controls.minuteCombo));

  EnterLivePage();
  const int H = ClientSize().cy;
  EXPECT_EQ(LiveListRect().top, 112);
  EXPECT_EQ(LiveListRect().bottom - LiveListRect().top, H - 212);

  TheInterface().autoStartEnabled = false;
  LayoutPage();
  EXPECT_EQ(LiveListRect().top, 73);
  EXPECT_EQ(LiveListRect().bottom - LiveListRect().top, H - 173);
}

TEST_F(WindowLayoutDetails, TheSetupPageEnablesTheStartTimeWithAutoStart) {
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 20;
  TheInterface().autoStartMinute = 30;
  EnterSetupPage();
  EXPECT_EQ(SendMessageW(g_controls.autoStartCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(Enabled(g_controls.hourCombo));
  EXPECT_TRUE(Enabled(g_controls.minuteCombo));
  EXPECT_EQ(ComboSelection(g_controls.hourCombo), 20);
  EXPECT_EQ(ComboSelection(g_controls.minuteCombo), 30);
}

SCROLLINFO VerticalScroll(HWND list) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(list, SB_VERT, &info);
  return info;
}

TEST_F(WindowLayoutDetails, ATrackListWithFewerRowsThanFitStartsAtTheTopWithARangeOfItsRows) {
  for (const char* name : {"Drums", "Bass", "Keys"}) host.Project().AddTrack(name);
  EnterSoundCheckPage();
  HWND list = g_controls.tracksList;
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 42);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(TheInterface().tracksTopIndex, 0);
  const SCROLLINFO info = VerticalScroll(list);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 2);
  EXPECT_EQ(info.nPos, 0);
}

TEST_F(WindowLayoutDetails, ALongTrackListKeepsItsTopRowWithinRangeAndPagesByTheRowsThatFit) {
  for (int i = 0; i < 40; ++i) host.Project().AddTrack("Track " + std::to_string(i));
  EnterSoundCheckPage();
  HWND list = g_controls.tracksList;
  const int height = std::max(100, static_cast<int>(ClientSize().cy) - 301);
  const int visible = (height - 4) / 42;
  SendMessageW(list, LB_SETTOPINDEX, 39, 0);
  LayoutPage();
  EXPECT_EQ(TheInterface().tracksTopIndex, 40 - visible);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 40 - visible);
  const SCROLLINFO info = VerticalScroll(list);
  EXPECT_EQ(info.nMax, 39);
  EXPECT_EQ(info.nPage, static_cast<UINT>(visible));
  EXPECT_EQ(info.nPos, 40 - visible);
}

TEST_F(WindowLayoutDetails, ADropDownListOpensWithRoomForItsEntries) {
  EnterSetupPage();
  HWND duration = g_controls.durationCombo;
  SendMessageW(duration, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(duration, &info));
  RECT list{};
  GetWindowRect(info.hwndList, &list);
  SendMessageW(duration, CB_SHOWDROPDOWN, FALSE, 0);
  const LRESULT itemHeight = SendMessageW(duration, CB_GETITEMHEIGHT, 0, 0);
  ASSERT_GT(itemHeight, 0);
  EXPECT_GE((list.bottom - list.top) / itemHeight, 8);
}

TEST_F(WindowLayoutDetails, ThePractisePagesShowTheToggleStates) {
  TheInterface().preCountBeats = 8;
  TheInterface().loop = true;
  EnterSoundCheckPage();
  EXPECT_FALSE(ToggleOn(g_controls.preCount4Button));
  EXPECT_TRUE(ToggleOn(g_controls.preCount8Button));
  EXPECT_TRUE(ToggleOn(g_controls.loopButton));
  EXPECT_EQ(TextOf(g_controls.soundCheckExitButton), L"EXIT SOUND-CHECK MODE");
}

using WindowRefresh = WindowFixture;

TEST_F(WindowRefresh, ThePractiseTogglesWaitForTheNextTick) {
  EnterPractisePage();
  ASSERT_FALSE(Enabled(g_controls.loopButton));
  Tick();
  for (HWND h : {g_controls.loopButton, g_controls.preCount4Button, g_controls.preCount8Button,
                 g_controls.practisePlayButton})
    EXPECT_TRUE(Enabled(h)) << GetDlgCtrlID(h);
  EXPECT_FALSE(Enabled(g_controls.practiseStopButton));
}

TEST_F(WindowRefresh, TrackRowsChangedInTheHostReachTheSoundCheckListOnTheNextTick) {
  host.Project().AddTrack("Drums");
  EnterSoundCheckPage();
  ASSERT_EQ(TheInterface().trackRows.size(), 1u);
  ASSERT_FALSE(TheInterface().trackRows[0].muted);
  host.Project().Track(0).mute = true;
  host.Project().AddTrack("Bass");
  Tick();
  ASSERT_EQ(TheInterface().trackRows.size(), 2u);
  EXPECT_TRUE(TheInterface().trackRows[0].muted);
  EXPECT_EQ(SendMessageW(g_controls.tracksList, LB_GETCOUNT, 0, 0), 2);
}

}  // namespace
