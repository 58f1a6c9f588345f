// Every child control as the window creates it, by what decides how it behaves: owner-drawn buttons,
// check boxes the system toggles, toggles, lists that report a click, row lists the window draws,
// choosers that can only be chosen from, their fonts, and the choosers' first contents.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ui/win32/control_table.h"
#include "ui/win32/window_fixture.h"

namespace {

using WindowControlsTest = WindowFixture;
using W = WindowControls;

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)); }

bool HasClass(HWND control, const wchar_t* name) {
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  return lstrcmpiW(className, name) == 0;
}

bool AllSet(DWORD style, DWORD bits) { return (style & bits) == bits; }

// The system toggles these on a click; every other button is drawn by the window.
const ControlSlot kCheckBoxes[] = {&W::markerNamesCheck, &W::timeSigBpmCheck, &W::autoStartCheck};
// Owner-drawn buttons that show whether they are on.
const ControlSlot kToggles[] = {&W::loopButton, &W::preCount4Button, &W::preCount8Button};
// Setlists: a click on a row selects its song, so they tell the window about it.
const ControlSlot kSetlists[] = {&W::liveSetlistList, &W::setupSetlistList};
// Settings the keyboard can reach with Tab.
const ControlSlot kSettingChoosers[] = {&W::rateCombo, &W::durationCombo, &W::hourCombo, &W::minuteCombo};

bool In(HWND control, const ControlSlot (&slots)[3]) {
  return std::any_of(std::begin(slots), std::end(slots), [&](ControlSlot s) { return Ctl(s) == control; });
}

TEST_F(WindowControlsTest, EveryControlIsAChildOfTheWindowWithAnIdOfItsOwn) {
  std::set<int> ids;
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(Controls(), kControlTable[i]);
    ASSERT_NE(control, nullptr);
    SCOPED_TRACE(testing::Message() << "entry " << i);
    EXPECT_EQ(GetParent(control), Controls().window);
    // The window procedure tells controls apart by id; one id on two controls would make one of
    // them do the other's work. Labels and a few controls found by handle have none.
    const int id = GetDlgCtrlID(control);
    if (id != 0) {
      EXPECT_TRUE(ids.insert(id).second) << "id " << id << " used twice";
    }
  }
}

TEST_F(WindowControlsTest, ButtonsAreDrawnByTheWindowExceptTheCheckBoxes) {
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(Controls(), kControlTable[i]);
    if (!HasClass(control, L"Button")) continue;
    SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(control));
    // A button's type is a value in its low bits, not a set of flags.
    const DWORD type = StyleOf(control) & BS_TYPEMASK;
    if (In(control, kCheckBoxes)) {
      EXPECT_EQ(type, static_cast<DWORD>(BS_AUTOCHECKBOX));
      EXPECT_TRUE(AllSet(StyleOf(control), WS_TABSTOP));
    } else {
      EXPECT_EQ(type, static_cast<DWORD>(BS_OWNERDRAW));
    }
  }
  for (ControlSlot toggle : kToggles) EXPECT_TRUE(AllSet(StyleOf(Ctl(toggle)), BS_PUSHLIKE));
}

TEST_F(WindowControlsTest, ListsAndChoosersHaveTheStylesTheirBehaviourNeeds) {
  // WS_VSCROLL is not looked at: a list clears it while its scroll bar is hidden, a combo box hands it
  // to its drop-down list.
  constexpr DWORD kDrawnRows = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  for (ControlSlot list : kSetlists) {
    EXPECT_TRUE(AllSet(StyleOf(Ctl(list)), kDrawnRows | LBS_NOTIFY)) << GetDlgCtrlID(Ctl(list));
  }
  // The track rows take their clicks themselves (mute and solo) instead of selecting a row.
  EXPECT_TRUE(AllSet(StyleOf(Controls().tracksList), kDrawnRows));
  // The markers list is drawn by the system, its rows being plain texts.
  EXPECT_TRUE(AllSet(StyleOf(Controls().markersList), LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT));
  EXPECT_FALSE(AllSet(StyleOf(Controls().markersList), LBS_OWNERDRAWFIXED));
  for (HWND list : {Controls().liveSetlistList, Controls().setupSetlistList, Controls().markersList,
                    Controls().tracksList}) {
    EXPECT_TRUE(HasClass(list, L"ListBox"));
    // Drawn with a sunken edge.
    EXPECT_NE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  }

  // Every chooser offers only its entries: nothing can be typed into it.
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(Controls(), kControlTable[i]);
    if (!HasClass(control, L"ComboBox")) continue;
    EXPECT_EQ(StyleOf(control) & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST)) << GetDlgCtrlID(control);
  }
  for (ControlSlot chooser : kSettingChoosers)
    EXPECT_TRUE(AllSet(StyleOf(Ctl(chooser)), WS_TABSTOP)) << GetDlgCtrlID(Ctl(chooser));
}

TEST_F(WindowControlsTest, EveryFontOfTheWindowIsSegoeUiAndTheCheckBoxesAreNotSmoothed) {
  const WindowFonts& fonts = Controls().fonts;
  const std::vector<HFONT> ours = {fonts.plain22, fonts.bold22, fonts.regular22, fonts.small18,
                                   fonts.medium20};
  for (HFONT font : ours) {
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0);
    EXPECT_STREQ(lf.lfFaceName, L"Segoe UI");
    EXPECT_GT(lf.lfHeight, 0);
    // The two option check boxes keep the plain, unsmoothed face; every other text is ClearType.
    const bool checkBoxFont = font == fonts.plain22;
    EXPECT_EQ(lf.lfQuality, checkBoxFont ? DEFAULT_QUALITY : CLEARTYPE_QUALITY) << lf.lfHeight;
  }
  LOGFONTW bold{};
  GetObjectW(fonts.bold22, sizeof bold, &bold);
  EXPECT_EQ(bold.lfWeight, FW_BOLD);
  for (ControlSlot box : {&W::markerNamesCheck, &W::timeSigBpmCheck}) {
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Ctl(box), WM_GETFONT, 0, 0)), fonts.plain22);
  }
  // The live setlist is read from across the stage.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Controls().liveSetlistList, WM_GETFONT, 0, 0)),
            fonts.bold22);
}

TEST_F(WindowControlsTest, TheRateChooserRunsFromHalfSpeedToOneAndAHalfAndShowsTheHostRate) {
  HWND rate = Controls().rateCombo;
  ASSERT_EQ(ComboCount(rate), 21);
  EXPECT_EQ(ComboText(rate, 0), L"50% slower");
  EXPECT_EQ(ComboText(rate, 9), L"5% slower");
  EXPECT_EQ(ComboText(rate, 10), L"normal");
  EXPECT_EQ(ComboText(rate, 11), L"5% faster");
  EXPECT_EQ(ComboText(rate, 20), L"50% faster");
  for (int i = 0; i < 21; ++i) EXPECT_EQ(ComboData(rate, i), i);
  EXPECT_EQ(ComboSelection(rate), 10);
}

TEST_F(WindowControlsTest, DurationAndStartTimeChoosers) {
  HWND duration = Controls().durationCombo;
  ASSERT_EQ(ComboCount(duration), 96);
  EXPECT_EQ(ComboText(duration, 0), L"5min");
  EXPECT_EQ(ComboData(duration, 0), 5);
  EXPECT_EQ(ComboText(duration, 10), L"55min");
  EXPECT_EQ(ComboText(duration, 11), L"1h00min");
  EXPECT_EQ(ComboText(duration, 12), L"1h05min");
  EXPECT_EQ(ComboText(duration, 95), L"8h00min");
  EXPECT_EQ(ComboData(duration, 95), 480);
  ASSERT_GE(ComboSelection(duration), 0);
  EXPECT_EQ(ComboText(duration, ComboSelection(duration)), L"45min");
  EXPECT_EQ(ComboData(duration, ComboSelection(duration)), 45);

  HWND hour = Controls().hourCombo;
  HWND minute = Controls().minuteCombo;
  ASSERT_EQ(ComboCount(hour), 24);
  ASSERT_EQ(ComboCount(minute), 60);
  EXPECT_EQ(ComboText(hour, 0), L"00");
  EXPECT_EQ(ComboText(hour, 23), L"23");
  EXPECT_EQ(ComboText(minute, 59), L"59");
  EXPECT_EQ(ComboSelection(hour), 0);
  EXPECT_EQ(ComboSelection(minute), 0);
  EXPECT_FALSE(Enabled(hour));
  EXPECT_FALSE(Enabled(minute));
}

using WindowCreation = ModuleFixture;

TEST_F(WindowCreation, TheRateChooserOpensOnTheEntryNearestTheHostRate) {
  host.SetPlayRate(0.8);
  ShowHideAction();
  EXPECT_EQ(ComboText(Controls().rateCombo, ComboSelection(Controls().rateCombo)), L"20% slower");
}

}  // namespace
