// Every page of the real window at its real client size: the page's controls are shown and no others,
// each inside the client area, none on top of another, every button the window draws has a label, and
// a hidden control is also disabled. Where each control sits is the layout's business, not this test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "ui/win32/control_table.h"
#include "ui/win32/window_fixture.h"

namespace {

using W = WindowControls;

// A control the page shows, and whether the user can use it there.
struct Shows {
  // This is a pointer to a member of WindowControls, as the &W:: entries below show, so the table
  // can name a control before any window exists. Ctl turns it into the handle of the current
  // window.
  ControlSlot slot;
  // The state expected straight after entering the page and redrawing, before any tick. That is
  // why the loop and pre-count buttons of the practise page are listed as false, although the next
  // tick enables them.
  bool enabled;
};

// Declared ahead because the two types need each other: PageCase::enter takes a WindowLayout&, and
// WindowLayout is parameterised by PageCase.
class WindowLayout;

// One row of the page table. The test body runs once for each row, in its own fixture.
struct PageCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as googletest requires.
  const char* name;
  // Compared with the interface's page once enter has run, and its PageBit is then checked against
  // the table entry of each control that is shown.
  Page page;
  // Brings the app to the state under test. It runs after the regions, the track and the two-song
  // setlist are in place, and the test redraws after it, so an entry needs its own redraw only
  // between steps.
  std::function<void(WindowLayout&)> enter;
  // Exactly these are shown. Empty for the stages of a show, whose buttons follow the live rules (the
  // live buttons' own test); there only the properties below are checked.
  std::vector<Shows> shown;
};

class WindowLayout : public WindowFixture, public testing::WithParamInterface<PageCase> {
 public:
  // Public so that StartTheShow and the lambdas in kPages, which are not members of the fixture,
  // can let time pass on the one they are handed.
  void Run(std::uint64_t ms) { RunMs(ms); }
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// PageCase. Without it a failing case would print its parameter as raw bytes.
void PrintTo(const PageCase& page, std::ostream* os) { *os << page.name; }

// The id comes first because a control may have no text to be known by. The result serves both as
// the trace for one control and as the two names in an overlap message.
std::string Describe(HWND control) {
  const std::wstring text = TextOf(control);
  return "control id " + std::to_string(GetDlgCtrlID(control)) + " text \"" +
         std::string(text.begin(), text.end()) + "\"";
}

// Both checks are needed: the low style bits mean something else for other window classes, so they
// count only on a Button. BS_OWNERDRAW is a value within the type bits and not a flag of its own
// (0xB shares bits with BS_AUTORADIOBUTTON, 0x9), hence the comparison after masking with
// BS_TYPEMASK.
bool OwnerDrawnButton(HWND control) {
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  return lstrcmpiW(className, L"Button") == 0 && (style & BS_TYPEMASK) == BS_OWNERDRAW;
}

// True when the two rectangles share any pixel (sharing an edge is not overlapping).
bool Overlap(const RECT& a, const RECT& b) {
  // IntersectRect returns zero for an empty intersection, and right and bottom lie just outside a
  // rectangle. So {0,0,10,10} and {10,0,20,10} do not overlap, while a second rectangle starting
  // at x = 9 would share one column.
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

// Works in two passes: first the whole control table is held to the general rules and the shown
// controls are collected, then that collection is checked for overlaps and against the case's own
// list. The setlist is filled before the page is entered, so the live and setup pages start with
// two songs.
TEST_P(WindowLayout, ThePageShowsItsControlsInsideTheWindowWithoutOverlap) {
  const PageCase& page = GetParam();
  host.Project().tempo.SetBase(120.0, 4, 4);
  host.Project().AddRegion(1, "Opener", 0.0, 200.0);
  host.Project().AddRegion(2, "Closer", 200.0, 400.0);
  host.Project().AddTrack("Drums");
  ASSERT_TRUE(AddSong(TheShow().setlist, 1));
  ASSERT_TRUE(AddSong(TheShow().setlist, 2));
  page.enter(*this);
  // The checks below read the controls and not the state, so the controls must first be brought in
  // line with what enter changed.
  RedrawFromState();
  ASSERT_EQ(TheInterface().page, page.page);
  const SIZE client = ClientSize();
  // The fixed outer size leaves the same client area every time; the layout reads it, not a constant.
  ASSERT_GT(client.cx, 500);
  // These are rough floors only. With the outer size of 560 by 800 that the lifetime test
  // requires, they leave less than 60 by 100 pixels for the frame and caption.
  ASSERT_GT(client.cy, 700);

  std::vector<HWND> visible;
  // Goes through the full table and not just the expected list, so a control left over from
  // another page is caught as well.
  for (int i = 0; i < kControlEntryCount; ++i) {
    // entry.pages is a bit mask because one control can serve several pages: practisePlayButton,
    // for one, is expected on both PRACTISE and SOUND_CHECK.
    const ControlEntry& entry = kControlTable[i];
    HWND control = ControlOf(Controls(), entry);
    // Controls exist on every page, shown or not. The assertion stops the test here because the
    // lines below all need a real handle.
    ASSERT_NE(control, nullptr);
    SCOPED_TRACE(Describe(control));
    if (!Shown(control)) {
      EXPECT_FALSE(Enabled(control)) << "hidden but still takes input";
      continue;
    }
    visible.push_back(control);
    // No control of another page shows through.
    EXPECT_NE(entry.pages & PageBit(page.page), 0u) << "shown on a page it does not belong to";
    const RECT r = PlacedRect(control);
    EXPECT_GT(r.right, r.left);
    EXPECT_GT(r.bottom, r.top);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    // The right and bottom edges are exclusive, so a control whose edge equals the client size
    // still lies wholly inside; the left and top edges may be 0 for the same reason.
    EXPECT_LE(r.right, client.cx);
    EXPECT_LE(r.bottom, client.cy);
    if (OwnerDrawnButton(control)) {
      EXPECT_FALSE(TextOf(control).empty()) << "a button drawn without a label";
    }
  }

  // PLAY NEXT SONG and PLAY SELECTED SONG share one place on purpose: the live rules offer one of the
  // two at a time, so they must never both be shown. No other control shares a pixel with another.
  for (std::size_t i = 0; i < visible.size(); ++i)
    for (std::size_t j = i + 1; j < visible.size(); ++j)
      EXPECT_FALSE(Overlap(PlacedRect(visible[i]), PlacedRect(visible[j])))
          << Describe(visible[i]) << " overlaps " << Describe(visible[j]);

  // Leaving only now keeps the general checks for the cases without a list. Without this return
  // the count at the end would demand that such a page shows nothing at all.
  if (page.shown.empty()) return;
  for (const Shows& expected : page.shown) {
    HWND control = Ctl(expected.slot);
    SCOPED_TRACE(Describe(control));
    EXPECT_TRUE(Shown(control));
    EXPECT_EQ(Enabled(control), expected.enabled);
  }
  // The loop proved that each listed control is shown. With equal counts, and no slot listed twice
  // in a case, the two sets are therefore the same.
  EXPECT_EQ(visible.size(), page.shown.size()) << "more controls shown than the page has";
}

// Serves as the whole enter step of LivePlaying and as the first step of the stopped and finished
// cases, so all three start from the same running show.
void StartTheShow(WindowLayout& test) {
  EnterLivePage(TheApp());
  Click(Controls().startShowButton);
  test.Run(33);
}

// DONATE only where the build names a donation address.
std::vector<Shows> AboutControls() {
  std::vector<Shows> shown{{&W::aboutBackButton, true}};
  // sizeof counts the terminating null of a string literal, so an empty one measures 1 and the
  // button stays out of the list. The list has to follow the build, because its length is compared
  // with the number of visible controls.
  if (sizeof(GIGBOLT_DONATION_URL) > 1) shown.push_back({&W::donateButton, true});
  return shown;
}

// The table is filled before any test runs, when there is no window. Only the bodies of the
// lambdas touch the app, and they run inside the test; a call to Controls() outside a lambda would
// come too early.
const PageCase kPages[] = {
    {"ModeSelect",
     Page::MODE_SELECT,
     [](WindowLayout&) { EnterModeSelect(TheApp()); },
     {{&W::liveModeButton, true},
      {&W::practiseModeButton, true},
      {&W::soundCheckButton, true},
      {&W::optionsButton, true},
      {&W::aboutButton, true},
      {&W::hideInterfaceButton, true}}},
    {"LiveBeforeTheShow",
     Page::LIVE,
     [](WindowLayout&) { EnterLivePage(TheApp()); },
     {{&W::startShowButton, true},
      {&W::endShowButton, false},
      {&W::liveSetlistList, true},
      {&W::showSetupButton, true},
      {&W::exitLiveButton, true}}},
    {"LiveBeforeAnAutoStartedShow",
     Page::LIVE,
     [](WindowLayout&) {
       // Set before the page is entered, so the page is laid out with room for the banner. The
       // general checks then cover this second arrangement of the live page.
       TheInterface().autoStartEnabled = true;
       EnterLivePage(TheApp());
       RedrawFromState();
     },
     {}},
    {"LivePlaying", Page::LIVE, StartTheShow, {}},
    {"LiveStopped",
     Page::LIVE,
     [](WindowLayout& test) {
       // Stopping needs a running show, so this case goes through the full start first and lets
       // time run again after the click.
       StartTheShow(test);
       Click(Controls().stopButton);
       test.Run(33);
     },
     {}},
    {"Finished",
     Page::FINISHED,
     [](WindowLayout& test) {
       StartTheShow(test);
       // A song plays: the first click only asks for the second.
       Click(Controls().endShowButton);
       Click(Controls().endShowButton);
       test.Run(33);
     },
     {}},
    {"SetlistSetup",
     Page::SETLIST_SETUP,
     [](WindowLayout&) { EnterSetupPage(TheApp()); },
     {{&W::showDurationLabel, true},
      {&W::durationCombo, true},
      {&W::startTimeLabel, true},
      {&W::hourCombo, false},
      {&W::hourUnitLabel, true},
      {&W::minuteCombo, false},
      {&W::minuteUnitLabel, true},
      {&W::autoStartLabel, true},
      {&W::autoStartCheck, true},
      {&W::setupSetlistList, true},
      {&W::regionCombo, true},
      {&W::addSongButton, true},
      {&W::addPauseButton, true},
      {&W::backToLiveButton, true}}},
    {"Practise",
     Page::PRACTISE,
     [](WindowLayout&) { EnterPractisePage(TheApp()); },
     {{&W::practiseSongLabel, true},
      {&W::practiseSongCombo, true},
      {&W::markersLabel, true},
      {&W::markersList, true},
      {&W::rateLabel, true},
      {&W::rateCombo, true},
      {&W::practiseStartLabel, true},
      {&W::practiseStartCombo, true},
      {&W::practiseStopLabel, true},
      {&W::practiseStopCombo, true},
      {&W::practisePlayButton, true},
      {&W::practiseStopButton, false},
      {&W::loopButton, false},
      {&W::preCount4Button, false},
      {&W::preCount8Button, false},
      {&W::exitPractiseButton, true}}},
    {"SoundCheck",
     Page::SOUND_CHECK,
     [](WindowLayout&) { EnterSoundCheckPage(TheApp()); },
     {{&W::practiseSongLabel, true},
      {&W::practiseSongCombo, true},
      {&W::practiseStartLabel, true},
      {&W::practiseStartCombo, true},
      {&W::practiseStopLabel, true},
      {&W::practiseStopCombo, true},
      {&W::practisePlayButton, true},
      {&W::practiseStopButton, false},
      {&W::loopButton, true},
      {&W::preCount4Button, true},
      {&W::preCount8Button, true},
      {&W::tracksTitleLabel, true},
      {&W::tracksList, true},
      {&W::soundCheckExitButton, true}}},
    {"Options",
     Page::OPTIONS,
     [](WindowLayout&) { EnterOptionsPage(TheApp()); },
     {{&W::markerNamesCheck, true}, {&W::timeSigBpmCheck, true}, {&W::exitOptionsButton, true}}},
    {"About", Page::ABOUT, [](WindowLayout&) { EnterAboutPage(TheApp()); }, AboutControls()},
};

// Each row becomes a test of its own, such as Pages/WindowLayout.<test>/Options, so one page can
// be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Pages, WindowLayout, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<PageCase>& info) {
                           return std::string(info.param.name);
                         });

using WindowLayoutDetails = WindowFixture;

// Read anew at each call, because the tests compare the list's place before and after a new
// layout.
RECT LiveListRect() { return PlacedRect(Controls().liveSetlistList); }

// Measures the list three times: with auto-start off, with it on, and off again. The first
// rectangle is the reference for the other two.
TEST_F(WindowLayoutDetails, TheLiveListMakesRoomForTheAutoStartBannerOnlyWhileThatIsOn) {
  EnterLivePage(TheApp());
  RedrawFromState();
  const RECT plain = LiveListRect();

  EnterSetupPage(TheApp());
  RedrawFromState();
  // BM_SETCHECK sends the parent no notification, so the mark alone would leave autoStartEnabled
  // as it was. The Click that follows carries the new mark into the state.
  SendMessageW(Controls().autoStartCheck, BM_SETCHECK, BST_CHECKED, 0);
  Click(Controls().autoStartCheck);
  ASSERT_TRUE(TheInterface().autoStartEnabled);
  // No redraw stands between the click and these checks, so both choosers must be enabled by the
  // time Click returns.
  EXPECT_TRUE(Enabled(Controls().hourCombo));
  EXPECT_TRUE(Enabled(Controls().minuteCombo));

  // The banner is painted between the show buttons and the list: the list starts lower and keeps its
  // bottom, so nothing below it moves.
  EnterLivePage(TheApp());
  RedrawFromState();
  const RECT withBanner = LiveListRect();
  EXPECT_GT(withBanner.top, plain.top);
  EXPECT_EQ(withBanner.bottom, plain.bottom);
  EXPECT_GE(withBanner.top, PlacedRect(Controls().startShowButton).bottom);

  // Here the flag is changed behind the window's back and only LayoutPage is called, so the layout
  // itself must read the flag; entering the page again is not needed to get the old place back.
  TheInterface().autoStartEnabled = false;
  LayoutPage(Win());
  EXPECT_EQ(LiveListRect().top, plain.top);
  EXPECT_EQ(LiveListRect().bottom, plain.bottom);
}

// The state is set before the page is entered, so the check mark, the enabled choosers and their
// selections must all come from the state. The hour and minute are expected as the selection
// without an offset: 20 and 30.
TEST_F(WindowLayoutDetails, TheSetupPageEnablesTheStartTimeWithAutoStart) {
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 20;
  TheInterface().autoStartMinute = 30;
  EnterSetupPage(TheApp());
  RedrawFromState();
  EXPECT_EQ(SendMessageW(Controls().autoStartCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(Enabled(Controls().hourCombo));
  EXPECT_TRUE(Enabled(Controls().minuteCombo));
  EXPECT_EQ(ComboSelection(Controls().hourCombo), 20);
  EXPECT_EQ(ComboSelection(Controls().minuteCombo), 30);
}

// cbSize has to be filled in before the call, or GetScrollInfo fails; SIF_ALL asks for range, page
// and position together. The structure starts zeroed, so a failed call would show as zeros.
SCROLLINFO VerticalScroll(HWND list) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(list, SB_VERT, &info);
  return info;
}

TEST_F(WindowLayoutDetails, ATrackListWithFewerRowsThanFitStartsAtTheTopWithARangeOfItsRows) {
  for (const char* name : {"Drums", "Bass", "Keys"}) host.Project().AddTrack(name);
  EnterSoundCheckPage(TheApp());
  RedrawFromState();
  HWND list = Controls().tracksList;
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(TheInterface().tracksTopIndex, 0);
  const SCROLLINFO info = VerticalScroll(list);
  EXPECT_EQ(info.nMin, 0);
  // nMax is the index of the last row and not the number of rows: three tracks give 0 to 2.
  EXPECT_EQ(info.nMax, 2);
  EXPECT_EQ(info.nPos, 0);
}

// An example: an inside height of 300 with rows of 24 fits 12 whole rows, so with 40 tracks the
// last possible top row is 28, which shows rows 28 to 39.
TEST_F(WindowLayoutDetails, ALongTrackListKeepsItsTopRowWithinRangeAndPagesByTheRowsThatFit) {
  for (int i = 0; i < 40; ++i) host.Project().AddTrack("Track " + std::to_string(i));
  EnterSoundCheckPage(TheApp());
  RedrawFromState();
  HWND list = Controls().tracksList;
  // The rows that fit wholly in the list's inside.
  RECT inside{};
  GetClientRect(list, &inside);
  const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(rowHeight, 0);
  // The integer division drops a row that is only partly visible: 300 / 24 gives 12, not 12.5.
  const int visible = (inside.bottom - inside.top) / rowHeight;
  ASSERT_GT(visible, 0);
  // If all 40 rows fitted there would be nothing to scroll, and the expected values below would
  // not apply.
  ASSERT_LT(visible, 40);
  // Asks for the last row at the top, further than the list can scroll. After the layout both the
  // control and the stored tracksTopIndex must have settled on the last full page.
  SendMessageW(list, LB_SETTOPINDEX, 39, 0);
  LayoutPage(Win());
  EXPECT_EQ(TheInterface().tracksTopIndex, 40 - visible);
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 40 - visible);
  const SCROLLINFO info = VerticalScroll(list);
  EXPECT_EQ(info.nMax, 39);
  // With the page equal to the rows that fit, a scroll bar's furthest position is nMax - nPage +
  // 1. In the example that is 39 - 12 + 1 = 28, the same as the top row.
  EXPECT_EQ(info.nPage, static_cast<UINT>(visible));
  EXPECT_EQ(info.nPos, 40 - visible);
}

TEST_F(WindowLayoutDetails, ADropDownListOpensWithRoomForItsEntries) {
  EnterSetupPage(TheApp());
  RedrawFromState();
  HWND duration = Controls().durationCombo;
  // The list is measured while it is open and closed again before its height is judged. Its
  // rectangle is in screen coordinates, which does not matter because only the height is used.
  SendMessageW(duration, CB_SHOWDROPDOWN, TRUE, 0);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(duration, &info));
  RECT list{};
  GetWindowRect(info.hwndList, &list);
  SendMessageW(duration, CB_SHOWDROPDOWN, FALSE, 0);
  // Item 0 asks for the height of a row in the list; -1 would give the height of the selection
  // field.
  const LRESULT itemHeight = SendMessageW(duration, CB_GETITEMHEIGHT, 0, 0);
  ASSERT_GT(itemHeight, 0);
  EXPECT_GE((list.bottom - list.top) / itemHeight, 8);
}

// One number, preCountBeats, decides both pre-count buttons, so 8 must light the second and leave
// the first off.
TEST_F(WindowLayoutDetails, ThePractisePagesShowTheToggleStates) {
  TheInterface().preCountBeats = 8;
  TheInterface().loop = true;
  EnterSoundCheckPage(TheApp());
  RedrawFromState();
  EXPECT_FALSE(ToggleOn(Controls().preCount4Button));
  EXPECT_TRUE(ToggleOn(Controls().preCount8Button));
  EXPECT_TRUE(ToggleOn(Controls().loopButton));
  EXPECT_EQ(TextOf(Controls().soundCheckExitButton), L"EXIT SOUND-CHECK MODE");
}

using WindowRefresh = WindowFixture;

TEST_F(WindowRefresh, ThePractiseTogglesWaitForTheNextTick) {
  EnterPractisePage(TheApp());
  RedrawFromState();
  // Without this disabled start the test would prove nothing about the tick, since buttons enabled
  // by the redraw would pass as well.
  ASSERT_FALSE(Enabled(Controls().loopButton));
  Tick();
  for (HWND h : {Controls().loopButton, Controls().preCount4Button, Controls().preCount8Button,
                 Controls().practisePlayButton})
    EXPECT_TRUE(Enabled(h)) << GetDlgCtrlID(h);
  // Nothing has been started, so the tick that enables the others must leave the stop button
  // alone.
  EXPECT_FALSE(Enabled(Controls().practiseStopButton));
}

TEST_F(WindowRefresh, TrackRowsChangedInTheHostReachTheSoundCheckListOnTheNextTick) {
  host.Project().AddTrack("Drums");
  EnterSoundCheckPage(TheApp());
  RedrawFromState();
  ASSERT_EQ(TheInterface().trackRows.size(), 1u);
  ASSERT_FALSE(TheInterface().trackRows[0].muted);
  // The mute and the new track go straight into the host's project without any call into the app,
  // so the tick has to notice both a changed row and an added one.
  host.Project().Track(0).mute = true;
  host.Project().AddTrack("Bass");
  Tick();
  ASSERT_EQ(TheInterface().trackRows.size(), 2u);
  EXPECT_TRUE(TheInterface().trackRows[0].muted);
  // The rows in the state and the rows in the list box are separate, and both have to follow.
  EXPECT_EQ(SendMessageW(Controls().tracksList, LB_GETCOUNT, 0, 0), 2);
}

// The system's drop-down arrow grows with the screen's DPI; the hour and minute choosers grow with it, so
// their fields always show "00" whole (not "0(").
TEST_F(WindowFixture, TheStartTimeChoosersLeaveRoomForTwoDigitsBesideTheirArrow) {
  EnterSetupPage(TheApp());
  RedrawFromState();
  for (HWND combo : {Controls().hourCombo, Controls().minuteCombo}) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    HDC dc = GetDC(combo);
    // A fresh device context holds the system's default font. The combo's own font is selected so
    // that the measured width is the one its field needs, and the previous font goes back before
    // the context is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    SIZE text{};
    GetTextExtentPoint32W(dc, L"00", 2, &text);
    SelectObject(dc, previous);
    ReleaseDC(combo, dc);
    EXPECT_GE(info.rcItem.right - info.rcItem.left, text.cx);
    // rcItem is the text field and rcButton the arrow. A wide enough field is not sufficient if
    // the arrow covers part of it, so the two must not overlap either.
    EXPECT_LE(info.rcItem.right, info.rcButton.left);
  }
  // Nothing of the row reaches past the panel.
  EXPECT_LE(PlacedRect(Controls().minuteUnitLabel).right, ClientSize().cx - 15);
}

}  // namespace
