// Every label of every page fits its control, measured in the font the window actually got (under Wine
// a face of its own stands in for the one asked for): every shown static, owner-drawn button and check
// box, whoever added it, on every page and in the live page's states. A label too wide is drawn smaller,
// never cut.
#include "ui/win32/label_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/operations.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "support/setlist_text.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_fixture.h"

namespace {

// An owner-drawn caption must keep clear of the button's rounded border.
constexpr int kButtonBorderRoom = 4;
// A check box's caption is painted right of the box and a gap; the box is about 18 pixels wide.
constexpr int kCheckBoxRoom = 24;

// The part of the control's width its caption may use; -1 for a control that has no caption to fit.
int CaptionRoom(HWND control) {
  wchar_t className[16] = {};
  GetClassNameW(control, className, 16);
  RECT client{};
  GetClientRect(control, &client);
  if (lstrcmpiW(className, L"Static") == 0) return client.right;
  if (lstrcmpiW(className, L"Button") != 0) return -1;
  switch (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_OWNERDRAW:
      return client.right - 2 * kButtonBorderRoom;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
      return client.right - kCheckBoxRoom;
    default:
      return -1;
  }
}

int MeasuredWidth(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return r.right;
}

// At each of the usual screen DPIs: the window is made for it, so its fonts and places scale together.
class LabelFit : public DpiWindowFixture {
 protected:
  void SetUp() override {
    DpiWindowFixture::SetUp();
    ASSERT_EQ(WindowDpi(Win()), GetParam());
    standin::FakeProject& p = host.Project();
    p.tempo.SetBase(120.0, 4, 4);
    p.AddRegion(1, "A song whose name is much too long for any one line of this window", 0.0, 60.0);
    p.AddRegion(2, "Second", 60.0, 120.0);
    p.AddMarker(1, "Verse", 10.0);
    p.AddTrack("Drums");
    TheShow().setlist = SetlistFrom("1 P 2");
  }

  // Checks every shown label of the page now on screen; `page` names it in a failure.
  void ExpectShownLabelsFit(const std::string& page) {
    int checked = 0;
    for (HWND child = GetWindow(Controls().window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const int room = CaptionRoom(child);
      if (!Shown(child) || room < 0) continue;
      const std::wstring text = TextOf(child);
      if (text.empty()) continue;
      EXPECT_LE(MeasuredWidth(child, text), room)
          << page << ": \"" << std::string(text.begin(), text.end()) << "\" is cut";
      ++checked;
    }
    EXPECT_GT(checked, 0) << page;
  }
};

TEST_P(LabelFit, TheWindowAndItsFontsScaleWithTheDpi) {
  RECT outer{};
  GetWindowRect(Controls().window, &outer);
  EXPECT_EQ(outer.right - outer.left, MulDiv(560, GetParam(), 96));
  // A window taller than the screen is cut to it by the system; the layout reads the real client size.
  EXPECT_LE(outer.bottom - outer.top, MulDiv(800, GetParam(), 96));
  EXPECT_GT(outer.bottom - outer.top, 700);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(Controls().liveModeButton, WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_EQ(std::abs(font.lfHeight), MulDiv(22, GetParam(), 96));
  const RECT live = PlacedRect(Controls().liveModeButton);
  EXPECT_EQ(live.bottom - live.top, MulDiv(50, GetParam(), 96));
  EXPECT_EQ(live.left, MulDiv(60, GetParam(), 96));
  // On a screen too short for the whole window the menu's column moves up and stays inside.
  EXPECT_LE(PlacedRect(Controls().hideInterfaceButton).bottom, ClientSize().cy);
}

TEST_P(LabelFit, EveryShownLabelOfEveryPageFitsItsControl) {
  ExpectShownLabelsFit("menu");
  EnterOptionsPage(TheApp());
  RedrawFromState();
  ExpectShownLabelsFit("options");
  EnterAboutPage(TheApp());
  RedrawFromState();
  ExpectShownLabelsFit("about");
  EnterSetupPage(TheApp());
  RedrawFromState();
  ExpectShownLabelsFit("setup");
  ASSERT_TRUE(SetAutoStartEnabled(TheApp(), true));
  RunMs(100);
  ExpectShownLabelsFit("setup, auto-start on");
  ASSERT_TRUE(SetAutoStartEnabled(TheApp(), false));

  EnterLivePage(TheApp());
  RunMs(100);
  ExpectShownLabelsFit("live, before the show");
  Click(Controls().startShowButton);
  RunMs(1000);
  ExpectShownLabelsFit("live, playing");
  Click(Controls().endShowButton);
  RunMs(100);
  ExpectShownLabelsFit("live, END SHOW asking for the second click");
  Click(Controls().stopButton);
  RunMs(100);
  ExpectShownLabelsFit("live, stopped");
  Click(Controls().endShowButton);
  RunMs(100);
  ExpectShownLabelsFit("live, finished");
  Click(Controls().exitLiveButton);

  EnterPractisePage(TheApp());
  RunMs(100);
  ExpectShownLabelsFit("practise");
  Click(Controls().practisePlayButton);
  RunMs(1000);
  ExpectShownLabelsFit("practise, running");
  Click(Controls().practiseStopButton);
  RunMs(100);

  EnterSoundCheckPage(TheApp());
  RunMs(100);
  ExpectShownLabelsFit("sound-check");
}

TEST_P(LabelFit, ALabelTooWideGetsASmallerFontAndItsOwnBackOnceItsTextFits) {
  EnterPractisePage(TheApp());
  RedrawFromState();
  HWND label = Controls().practiseSongLabel;
  const HFONT given = Controls().fonts.regular22;
  SetWindowTextW(label, L"S");
  FitLabel(Win(), label);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), given);

  SetWindowTextW(label, L"SONG AND SECTION");
  FitLabel(Win(), label);
  const HFONT smaller = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  ASSERT_NE(smaller, given);
  LOGFONTW givenFace{}, smallerFace{};
  GetObjectW(given, sizeof givenFace, &givenFace);
  GetObjectW(smaller, sizeof smallerFace, &smallerFace);
  EXPECT_LT(smallerFace.lfHeight, givenFace.lfHeight);
  EXPECT_EQ(smallerFace.lfWeight, givenFace.lfWeight);
  EXPECT_EQ(std::wstring(smallerFace.lfFaceName), std::wstring(givenFace.lfFaceName));
  RECT client{};
  GetClientRect(label, &client);
  EXPECT_LE(MeasuredWidth(label, L"SONG AND SECTION"), client.right);

  SetWindowTextW(label, L"SONG");
  FitLabel(Win(), label);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), given);
}

// Moved to a monitor of another DPI, the window is told so and follows at once: size, fonts, rows.
TEST_P(LabelFit, MovedToAMonitorOfAnotherDpiTheWindowFollowsIt) {
  const int other = GetParam() == 96 ? 144 : 96;
  EnterLivePage(TheApp());
  RedrawFromState();
  RECT suggested{0, 0, MulDiv(560, other, 96), MulDiv(800, other, 96)};
  SendMessageW(Controls().window, WM_DPICHANGED, MAKEWPARAM(other, other),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(WindowDpi(Win()), other);
  RECT outer{};
  GetWindowRect(Controls().window, &outer);
  EXPECT_EQ(outer.right - outer.left, MulDiv(560, other, 96));
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(Controls().startShowButton, WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_EQ(std::abs(font.lfHeight), MulDiv(22, other, 96));
  EXPECT_EQ(SendMessageW(Controls().liveSetlistList, LB_GETITEMHEIGHT, 0, 0), MulDiv(48, other, 96));
  EXPECT_EQ(PlacedRect(Controls().startShowButton).left, MulDiv(15, other, 96));
  ExpectShownLabelsFit("live, after the DPI changed");
}

INSTANTIATE_TEST_SUITE_P(Dpi, LabelFit, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
