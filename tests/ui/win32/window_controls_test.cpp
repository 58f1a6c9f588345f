// Every child control as the window creates it: class, id, first text, the styles that decide how it
// behaves, its font, and the choosers' first contents.
#include <gtest/gtest.h>

#include "ui/win32/window_fixture.h"

namespace {

using WindowControlsTest = WindowFixture;

struct ControlExpectation {
  ControlSlot slot;
  const wchar_t* className;
  int id;
  const wchar_t* text;  // as the menu page shows it right after creation
  DWORD styleBits;      // bits that must be set
};

constexpr DWORD kOwnerDrawn = BS_OWNERDRAW;
// WS_VSCROLL is not looked at: a list clears it while its scroll bar is hidden, a combo box hands it
// to its drop-down list.
constexpr DWORD kRowList = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

using W = WindowControls;
const ControlExpectation kControls[] = {
    {&W::liveModeButton, L"Button", 2100, L"LIVE MODE", kOwnerDrawn},
    {&W::practiseModeButton, L"Button", 2101, L"PRACTISE MODE", kOwnerDrawn},
    {&W::aboutButton, L"Button", 2103, L"ABOUT / HOW TO USE", kOwnerDrawn},
    {&W::optionsButton, L"Button", 2106, L"OPTIONS", kOwnerDrawn},
    {&W::exitOptionsButton, L"Button", 2310, L"EXIT OPTIONS", kOwnerDrawn},
    {&W::markerNamesCheck, L"Button", 2311, L"Show marker names along with song names in LIVE MODE",
     BS_AUTOCHECKBOX | WS_TABSTOP},
    {&W::timeSigBpmCheck, L"Button", 2312, L"Show Time Signature and BPM", BS_AUTOCHECKBOX | WS_TABSTOP},
    {&W::hideInterfaceButton, L"Button", 2303, L"HIDE PLUGIN INTERFACE", kOwnerDrawn},
    {&W::startShowButton, L"Button", 1001, L"START SHOW", kOwnerDrawn},
    {&W::endShowButton, L"Button", 1002, L"END SHOW", kOwnerDrawn},
    {&W::playNextButton, L"Button", 1003, L"PLAY NEXT SONG", kOwnerDrawn},
    {&W::stopButton, L"Button", 1004, L"STOP", kOwnerDrawn},
    {&W::playSelectedButton, L"Button", 1005, L"PLAY SELECTED SONG", kOwnerDrawn},
    {&W::liveSetlistList, L"ListBox", 1007, L"", kRowList},
    {&W::showSetupButton, L"Button", 1006, L"SHOW SETUP", kOwnerDrawn},
    {&W::practiseSongLabel, L"Static", 2206, L"SONG", 0},
    {&W::practiseStartLabel, L"Static", 2207, L"START", 0},
    {&W::practiseStopLabel, L"Static", 2208, L"STOP", 0},
    {&W::practiseSongCombo, L"ComboBox", 2200, L"", CBS_DROPDOWNLIST},
    {&W::practiseStartCombo, L"ComboBox", 2201, L"", CBS_DROPDOWNLIST},
    {&W::practiseStopCombo, L"ComboBox", 2202, L"", CBS_DROPDOWNLIST},
    {&W::markersLabel, L"Static", 2209, L"STRUCTURE / MARKERS", 0},
    {&W::markersList, L"ListBox", 2210, L"", LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT},
    {&W::practisePlayButton, L"Button", 2203, L"PLAY", kOwnerDrawn},
    {&W::practiseStopButton, L"Button", 2211, L"STOP", kOwnerDrawn},
    {&W::loopButton, L"Button", 2214, L"LOOP", kOwnerDrawn | BS_PUSHLIKE},
    {&W::rateLabel, L"Static", 2216, L"PLAYBACK RATE", SS_CENTERIMAGE},
    {&W::rateCombo, L"ComboBox", 2215, L"", CBS_DROPDOWNLIST | WS_TABSTOP},
    {&W::preCount4Button, L"Button", 2212, L"PRE-COUNT 4x", kOwnerDrawn | BS_PUSHLIKE},
    {&W::preCount8Button, L"Button", 2213, L"PRE-COUNT 8x", kOwnerDrawn | BS_PUSHLIKE},
    {&W::soundCheckButton, L"Button", 2205, L"SOUND-CHECK MODE", kOwnerDrawn},
    {&W::regionCombo, L"ComboBox", 2008, L"", CBS_DROPDOWNLIST},
    {&W::addPauseButton, L"Button", 2009, L"+ ADD PAUSE MARKER", kOwnerDrawn},
    {&W::songsLabel, L"Static", 2010, L"SONGS: 0", 0},
    {&W::musicTimeLabel, L"Static", 2012, L"MUSIC TIME: 00:00:00", 0},
    {&W::exceedLabel, L"Static", 2014, L"", SS_CENTER},
    {&W::autoStartCheck, L"Button", 2016, L"", BS_AUTOCHECKBOX | WS_TABSTOP},
    {&W::autoStartLabel, L"Static", 2017, L"AUTO-START SHOW", SS_CENTERIMAGE},
    {&W::durationCombo, L"ComboBox", 2019, L"", CBS_DROPDOWNLIST | WS_TABSTOP},
    {&W::startTimeLabel, L"Static", 0, L"START TIME:", SS_CENTERIMAGE},
    {&W::hourCombo, L"ComboBox", 2024, L"", CBS_DROPDOWNLIST | WS_TABSTOP},
    {&W::hourUnitLabel, L"Static", 0, L"H", SS_CENTER | SS_CENTERIMAGE},
    {&W::minuteCombo, L"ComboBox", 2026, L"", CBS_DROPDOWNLIST | WS_TABSTOP},
    {&W::minuteUnitLabel, L"Static", 0, L"M", SS_CENTER | SS_CENTERIMAGE},
    {&W::showDurationLabel, L"Static", 0, L"SHOW DURATION:", SS_CENTERIMAGE},
    {&W::setupSetlistList, L"ListBox", 2002, L"", kRowList},
    {&W::addSongButton, L"Button", 2003, L"+", kOwnerDrawn},
    {&W::backToLiveButton, L"Button", 0, L"GO BACK TO LIVE MODE", kOwnerDrawn},
    {&W::exitPractiseButton, L"Button", 2104, L"EXIT PRACTISE MODE", kOwnerDrawn},
    {&W::exitLiveButton, L"Button", 2105, L"EXIT LIVE MODE", kOwnerDrawn},
    {&W::aboutBackButton, L"Button", 2300, L"BACK TO MAIN PAGE", kOwnerDrawn},
    {&W::donateButton, L"Button", 2302, L"DONATE", kOwnerDrawn},
    {&W::tracksTitleLabel, L"Static", 0, L"PROJECT TRACKS MANAGER", 0},
    {&W::tracksList, L"ListBox", 0, L"", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT},
    {&W::soundCheckExitButton, L"Button", 2402, L"BACK TO MAIN PAGE", kOwnerDrawn},
};

TEST_F(WindowControlsTest, EveryControlHasItsClassIdTextAndStyles) {
  for (const ControlExpectation& e : kControls) {
    HWND control = Ctl(e.slot);
    ASSERT_NE(control, nullptr) << e.id;
    SCOPED_TRACE(testing::Message() << "control " << e.id << " " << e.text);
    EXPECT_EQ(GetParent(control), g_controls.window);
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    EXPECT_EQ(lstrcmpiW(className, e.className), 0);
    EXPECT_EQ(GetDlgCtrlID(control), e.id);
    if (lstrcmpiW(e.className, L"ComboBox") != 0 && lstrcmpiW(e.className, L"ListBox") != 0) {
      EXPECT_EQ(TextOf(control), e.text);
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    // A button's type is a value in its low bits, not a set of flags.
    const bool button = lstrcmpiW(e.className, L"Button") == 0;
    const DWORD typeMask = button ? static_cast<DWORD>(BS_TYPEMASK) : 0;
    EXPECT_EQ(style & typeMask, e.styleBits & typeMask);
    EXPECT_EQ(style & e.styleBits & ~typeMask, e.styleBits & ~typeMask);
  }
  // The setlist lists and the markers list draw a sunken edge.
  for (HWND list : {g_controls.liveSetlistList, g_controls.setupSetlistList, g_controls.markersList,
                    g_controls.tracksList})
    EXPECT_NE(GetWindowLongPtrW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
}

struct FontExpectation {
  ControlSlot slot;
  int height;  // 0: no font of ours
  int weight;
  bool clearType;
};

const FontExpectation kFonts[] = {
    {&W::markerNamesCheck, 22, FW_NORMAL, false}, {&W::timeSigBpmCheck, 22, FW_NORMAL, false},
    {&W::liveSetlistList, 22, FW_BOLD, true},     {&W::regionCombo, 22, FW_NORMAL, true},
    {&W::startShowButton, 22, FW_NORMAL, true},   {&W::loopButton, 22, FW_NORMAL, true},
    {&W::rateCombo, 22, FW_NORMAL, true},         {&W::exceedLabel, 22, FW_NORMAL, true},
    {&W::songsLabel, 18, FW_NORMAL, true},        {&W::durationCombo, 18, FW_NORMAL, true},
    {&W::hourCombo, 18, FW_NORMAL, true},         {&W::showDurationLabel, 18, FW_NORMAL, true},
    {&W::preCount4Button, 20, FW_NORMAL, true},   {&W::preCount8Button, 20, FW_NORMAL, true},
    {&W::exitOptionsButton, 0, 0, false},         {&W::soundCheckExitButton, 0, 0, false},
    {&W::tracksTitleLabel, 0, 0, false},          {&W::tracksList, 0, 0, false},
};

TEST_F(WindowControlsTest, ControlsCarryTheirFonts) {
  for (const FontExpectation& e : kFonts) {
    HWND control = Ctl(e.slot);
    SCOPED_TRACE(GetDlgCtrlID(control));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (e.height == 0) {
      for (HFONT ours : {g_controls.fonts.plain22, g_controls.fonts.bold22, g_controls.fonts.regular22,
                         g_controls.fonts.small18, g_controls.fonts.medium20})
        EXPECT_NE(font, ours);
      continue;
    }
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    ASSERT_NE(GetObjectW(font, sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfHeight, e.height);
    EXPECT_EQ(lf.lfWeight, e.weight);
    EXPECT_STREQ(lf.lfFaceName, L"Segoe UI");
    EXPECT_EQ(lf.lfQuality, e.clearType ? CLEARTYPE_QUALITY : DEFAULT_QUALITY);
    EXPECT_EQ(lf.lfCharSet, e.clearType ? DEFAULT_CHARSET : ANSI_CHARSET);
  }
}

TEST_F(WindowControlsTest, TheRateChooserRunsFromHalfSpeedToOneAndAHalfAndShowsTheHostRate) {
  HWND rate = g_controls.rateCombo;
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
  HWND duration = g_controls.durationCombo;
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

  HWND hour = g_controls.hourCombo;
  HWND minute = g_controls.minuteCombo;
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
  EXPECT_EQ(ComboText(g_controls.rateCombo, ComboSelection(g_controls.rateCombo)), L"20% slower");
}

}  // namespace
