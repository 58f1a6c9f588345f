// The window's life: created by the first show/hide action, hidden and shown again without being
// made anew, only hidden by its close box, made again after "HIDE PLUGIN INTERFACE" on the page it
// had, and fixed in size.
#include <gtest/gtest.h>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "ui/win32/window_fixture.h"

namespace {

using WindowLifetime = ModuleFixture;

// Gives the whole window with its frame, in screen coordinates. The handle is looked up at each
// call, so this stays right after the window was destroyed and made again.
RECT OuterRect() {
  RECT r{};
  GetWindowRect(Controls().window, &r);
  return r;
}

// The first handle is kept and compared after each later action; an equal handle that is merely
// visible or not shows that the window was reused.
TEST_F(WindowLifetime, TheFirstActionCreatesTheWindowTheNextOnesHideAndShowTheSameOne) {
  ASSERT_FALSE(WindowExists());
  ShowHideAction();
  ASSERT_TRUE(WindowExists());
  HWND window = Controls().window;
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  EXPECT_STREQ(className, "GigboltWindow");
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "KESTRYL");
  const RECT outer = OuterRect();
  EXPECT_EQ(outer.right - outer.left, 560);
  EXPECT_EQ(outer.bottom - outer.top, 800);
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  // Compared with the full mask and not just with zero, because WS_CAPTION is itself made of two
  // bits and a window with only one of them would pass a non-zero test.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);
  EXPECT_TRUE(Shown(Controls().liveModeButton));

  ShowHideAction();
  EXPECT_EQ(Controls().window, window);
  EXPECT_FALSE(IsWindowVisible(window));

  ShowHideAction();
  EXPECT_EQ(Controls().window, window);
  EXPECT_TRUE(IsWindowVisible(window));
}

// WM_SYSCOMMAND with SC_CLOSE is what the close box sends. Left to the default handling it would
// end in the window being destroyed, so the handle must still be valid afterwards.
TEST_F(WindowLifetime, TheCloseBoxOnlyHidesAndTheWindowComesBackOnItsPage) {
  ShowHideAction();
  HWND window = Controls().window;
  EnterOptionsPage(TheApp());
  RedrawFromState();
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(Controls().window, window);
  EXPECT_FALSE(IsWindowVisible(window));

  ShowHideAction();
  EXPECT_EQ(Controls().window, window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(TheInterface().page, Page::OPTIONS);
  EXPECT_TRUE(Shown(Controls().markerNamesCheck));
}

// Follows one changed option through the destruction of the window: the check box dies with it,
// and the new box can get its mark only from the state.
TEST_F(WindowLifetime, HidePluginInterfaceDestroysAndTheNextActionCreatesOnTheSamePageWithTheOptions) {
  ShowHideAction();
  HWND window = Controls().window;
  EnterOptionsPage(TheApp());
  RedrawFromState();
  SendMessageW(Controls().markerNamesCheck, BM_SETCHECK, BST_UNCHECKED, 0);
  Click(Controls().markerNamesCheck);
  ASSERT_FALSE(TheInterface().showMarkerNames);
  // The button that destroys the window belongs to the mode-select page, so the options page is
  // left first.
  Click(Controls().exitOptionsButton);
  ASSERT_EQ(TheInterface().page, Page::MODE_SELECT);

  Click(Controls().hideInterfaceButton);
  EXPECT_FALSE(WindowExists());
  EXPECT_FALSE(IsWindow(window));
  // The stored control handles are cleared along with the window, so code that looks one up finds
  // null and not a dead handle.
  EXPECT_EQ(Controls().markerNamesCheck, nullptr);

  ShowHideAction();
  ASSERT_TRUE(WindowExists());
  EXPECT_TRUE(IsWindowVisible(Controls().window));
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);
  EXPECT_TRUE(Shown(Controls().hideInterfaceButton));
  // One option was switched off and the other left alone, so the new boxes must differ; a window
  // that gave both the same default would fail.
  EXPECT_EQ(SendMessageW(Controls().markerNamesCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(Controls().timeSigBpmCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// The page and the option change while there are no controls at all, so EnterOptionsPage has to
// work on the state alone and the new window has to read it.
TEST_F(WindowLifetime, APageChosenWhileNoWindowExistsIsThePageTheWindowOpensOn) {
  ShowHideAction();
  Click(Controls().hideInterfaceButton);
  ASSERT_FALSE(WindowExists());
  TheInterface().showTimeSigBpm = false;
  EnterOptionsPage(TheApp());

  ShowHideAction();
  ASSERT_TRUE(WindowExists());
  EXPECT_EQ(TheInterface().page, Page::OPTIONS);
  EXPECT_TRUE(Shown(Controls().markerNamesCheck));
  EXPECT_FALSE(Shown(Controls().liveModeButton));
  // The marks are the reverse of those in the test before, which would reveal the two boxes being
  // mixed up.
  EXPECT_EQ(SendMessageW(Controls().markerNamesCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(Controls().timeSigBpmCheck, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(WindowLifetime, TheWindowCannotBeResized) {
  ShowHideAction();
  MINMAXINFO info{};
  // The structure is sent zeroed, so the four sizes must come from the window's answer. Equal
  // minimum and maximum leave no room for dragging.
  SendMessageW(Controls().window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 560);
  EXPECT_EQ(info.ptMinTrackSize.y, 800);
  EXPECT_EQ(info.ptMaxTrackSize.x, 560);
  EXPECT_EQ(info.ptMaxTrackSize.y, 800);

  const RECT before = OuterRect();
  // Having no sizing border does not stop a program from resizing a window, so this asks for 700
  // by 900 and expects the size to stay.
  MoveWindow(Controls().window, before.left, before.top, 700, 900, TRUE);
  const RECT after = OuterRect();
  EXPECT_EQ(after.right - after.left, 560);
  EXPECT_EQ(after.bottom - after.top, 800);
}

TEST_F(WindowLifetime, TheActionBringsBackAMinimisedWindowInFrontAndTheWindowKeepsItsPlace) {
  ShowHideAction();
  HWND window = Controls().window;
  // SWP_NOSIZE makes the two zeros after the position meaningless, and SWP_NOZORDER does the same
  // for the null window.
  SetWindowPos(window, nullptr, 130, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  // A minimised window still counts as visible to IsWindowVisible, so visibility alone cannot
  // decide between hiding and showing: here the action must restore.
  ShowHideAction();
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_EQ(OuterRect().left, 130);
  EXPECT_EQ(OuterRect().top, 70);
  // Hidden and shown, and made anew after "HIDE PLUGIN INTERFACE", minimised or not: the same place.
  ShowHideAction();
  ShowHideAction();
  EXPECT_EQ(OuterRect().left, 130);
  EXPECT_EQ(OuterRect().top, 70);
  // The minimised round matters because a minimised window's rectangle is not its normal place;
  // the position to return to has to come from elsewhere.
  for (bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "destroyed while minimised" : "destroyed while shown");
    if (minimised) ShowWindow(Controls().window, SW_MINIMIZE);
    Click(Controls().hideInterfaceButton);
    ASSERT_FALSE(WindowExists());
    ShowHideAction();
    ASSERT_TRUE(WindowExists());
    EXPECT_EQ(OuterRect().left, 130);
    EXPECT_EQ(OuterRect().top, 70);
  }
}

TEST_F(WindowLifetime, WhatTheSystemErasesIsTheWindowsDarkNeverWhite) {
  ShowHideAction();
  LOGBRUSH brush{};
  HBRUSH background = reinterpret_cast<HBRUSH>(GetClassLongPtrW(Controls().window, GCLP_HBRBACKGROUND));
  // GetObjectW returns zero if the class holds something other than a real brush, such as a system
  // colour number, and the colour below would then mean nothing.
  ASSERT_NE(GetObjectW(background, sizeof brush, &brush), 0);
  EXPECT_EQ(brush.lbColor, RGB(26, 26, 26));
}

// The window class names the module's own procedure: it goes with the unload, as the window does, and the
// next load makes both again.
TEST_F(WindowLifetime, TheUnloadTakesTheWindowAndItsClassAndTheNextLoadMakesThemAgain) {
  ShowHideAction();
  HWND window = Controls().window;
  ASSERT_NE(window, nullptr);
  WNDCLASSA registered{};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "GigboltWindow", &registered));
  UnloadModule();
  EXPECT_FALSE(IsWindow(window));
  // Windows refuses to unregister a class while a window of it exists, so the unload has to
  // destroy the window first.
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "GigboltWindow", &registered));

  ASSERT_TRUE(LoadModule());
  Tick();
  ShowHideAction();
  ASSERT_TRUE(WindowExists());
  EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "GigboltWindow", &registered));
}

}  // namespace
