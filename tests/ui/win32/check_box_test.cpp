// The two option check boxes as they appear on the screen: the dark look of their subclass, the tick
// following the check state, and the look kept when the state is changed from outside the box.
#include <gtest/gtest.h>

#include "app/page_transitions.h"
#include "ui/win32/pixels.h"
#include "ui/win32/window_fixture.h"

namespace {

constexpr COLORREF kBackground = RGB(26, 26, 26);
constexpr COLORREF kOutline = RGB(155, 155, 155);
constexpr COLORREF kTickAndCaption = RGB(225, 225, 225);

class OptionBoxes : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    EnterOptionsPage(TheApp());
    RedrawFromState();
  }

  // The box as the screen shows it once it has painted what is pending.
  void Capture(Canvas& canvas, HWND box) {
    UpdateWindow(box);
    RECT r{};
    GetWindowRect(box, &r);
    HDC screen = GetDC(nullptr);
    GdiFlush();
    BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
  }

  static int BoxTop(HWND box) { return (ClientSizeOf(box).cy - 18) / 2; }
};

TEST_F(OptionBoxes, AreDrawnDarkWithTheirTickAndCaption) {
  for (HWND box : {Controls().markerNamesCheck, Controls().timeSigBpmCheck}) {
    ASSERT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    const SIZE size = ClientSizeOf(box);
    const int top = BoxTop(box);
    Canvas canvas(size.cx, size.cy);
    Capture(canvas, box);
    EXPECT_EQ(RgbAt(canvas, 25, 1), Rgb(kBackground));
    EXPECT_EQ(RgbAt(canvas, size.cx - 2, size.cy - 2), Rgb(kBackground));
    EXPECT_EQ(RgbAt(canvas, 2, top + 9), Rgb(kOutline));
    EXPECT_EQ(RgbAt(canvas, 19, top + 9), Rgb(kOutline));
    EXPECT_GT(CountOf(canvas, {3, top + 1, 19, top + 17}, kTickAndCaption), 0);
    EXPECT_GT(CountOf(canvas, {30, 0, size.cx, size.cy}, kTickAndCaption), 0);
  }
}

TEST_F(OptionBoxes, KeepTheirLookWhenTheStateChangesFromOutside) {
  HWND box = Controls().timeSigBpmCheck;
  const SIZE size = ClientSizeOf(box);
  const int top = BoxTop(box);
  SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
  Canvas canvas(size.cx, size.cy);
  Capture(canvas, box);
  EXPECT_EQ(CountOf(canvas, {3, top + 1, 19, top + 17}, kTickAndCaption), 0);
  EXPECT_EQ(CountOf(canvas, {3, top + 1, 19, top + 17}, kBackground), 16 * 16);
  EXPECT_EQ(RgbAt(canvas, 2, top + 9), Rgb(kOutline));
  EXPECT_EQ(RgbAt(canvas, 25, 1), Rgb(kBackground));
}

}  // namespace
