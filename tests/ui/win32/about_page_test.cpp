// The About page painted into a bitmap of the window's client size: the portrait's place, the text
// beside it and below, the scrolling view with its limits and drawn bar, and the mouse wheel.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/page_transitions.h"
#include "ui/win32/canvas.h"
#include "ui/win32/pictures.h"
#include "ui/win32/window_fixture.h"

namespace {

constexpr COLORREF kTrack = RGB(45, 45, 45);
constexpr COLORREF kThumb = RGB(110, 110, 110);
// Shorter than the window, so that the text scrolls by several wheel steps.
constexpr int kShortHeight = 560;
// The portrait's column above the version line under it.
constexpr RECT kPortraitColumn{0, 0, 240, 226};
constexpr int kVersionBottom = 248;

class AboutPageTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    EnterAboutPage(TheApp());
    RedrawFromState();
    const SIZE client = ClientSize();
    width_ = client.cx;
    height_ = client.cy;
  }

  void Paint(Canvas& canvas) {
    canvas.Clear();
    PaintAboutPage(Win(), canvas.dc(), canvas.width(), canvas.height());
  }

  int Right() const { return width_ - 33; }
  int BarColumn() const { return Right() - 3; }

  // The rows of the drawn scroll bar, by colour; the first row of either is the top of the view.
  struct Bar {
    int top = -1;
    int thumbTop = -1;
    int thumbBottom = -1;  // one past the last thumb row
    int bottom = -1;       // one past the last bar row
  };
  Bar ReadBar(const Canvas& canvas) const {
    Bar bar;
    for (int y = 0; y < canvas.height(); ++y) {
      const COLORREF c = canvas.At(BarColumn(), y);
      if (c != kTrack && c != kThumb) continue;
      if (bar.top < 0) bar.top = y;
      bar.bottom = y + 1;
      if (c == kThumb) {
        if (bar.thumbTop < 0) bar.thumbTop = y;
        bar.thumbBottom = y + 1;
      }
    }
    return bar;
  }

  // Sends one wheel message; true when the window took it (it asked for a repaint).
  bool Wheel(int delta) {
    ValidateRect(Controls().window, nullptr);
    SendMessageW(Controls().window, WM_MOUSEWHEEL,
                 MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), MAKELPARAM(200, 400));
    RECT update{};
    return GetUpdateRect(Controls().window, &update, FALSE) != FALSE;
  }

  int width_ = 0;
  int height_ = 0;
};

TEST_F(AboutPageTest, ThePortraitIsDrawnAt200By200AndTheIntroductionBesideIt) {
  Canvas canvas(width_, height_);
  Paint(canvas);
  EXPECT_EQ(canvas.PaintedBounds(kPortraitColumn), (RECT{33, 24, 233, 224}));
  const RECT intro = canvas.PaintedBounds(RECT{240, 0, width_, 240});
  EXPECT_GE(intro.left, 248);
  EXPECT_LE(intro.right, Right());
  EXPECT_GE(intro.top, 24);
}

TEST_F(AboutPageTest, WithoutAPortraitEverythingElseIsPainted) {
  Canvas canvas(width_, height_);
  Paint(canvas);
  const int introWith = canvas.CountPainted(RECT{240, 0, width_, 240});
  const int viewWith = canvas.CountPainted(RECT{0, 240, width_, height_});

  Picture* portrait = OpenWindowState()->pictures.portraitImage;
  OpenWindowState()->pictures.portraitImage = nullptr;  // as after a failed decode
  Paint(canvas);
  OpenWindowState()->pictures.portraitImage = portrait;
  EXPECT_EQ(canvas.CountPainted(kPortraitColumn), 0);
  EXPECT_GT(introWith, 0);
  EXPECT_EQ(canvas.CountPainted(RECT{240, 0, width_, 240}), introWith);
  EXPECT_EQ(canvas.CountPainted(RECT{0, 240, width_, height_}), viewWith);
}

TEST_F(AboutPageTest, TheVersionIsWrittenUnderThePortraitAboveTheView) {
  Canvas canvas(width_, kShortHeight);
  Paint(canvas);
  const Bar bar = ReadBar(canvas);
  ASSERT_GT(bar.top, kVersionBottom);
  const RECT line = canvas.PaintedBounds(RECT{0, 226, 240, bar.top});
  EXPECT_GE(line.left, 33);
  EXPECT_LE(line.right, 233);
  EXPECT_GT(line.right - line.left, 40);  // a word and a number, not a stray pixel
  EXPECT_LE(line.bottom, kVersionBottom);
  // Centred under the portrait.
  EXPECT_NEAR((line.left + line.right) / 2, (33 + 233) / 2, 3);
}

TEST_F(AboutPageTest, TheWheelScrollsBy48AndStopsAtTheTopAndAtTheEnd) {
  Canvas canvas(width_, kShortHeight);
  Paint(canvas);
  const int limit = OpenWindowState()->aboutScrollMax;
  ASSERT_GT(limit, 2 * 48);

  EXPECT_TRUE(Wheel(120));
  EXPECT_EQ(OpenWindowState()->aboutScroll, 0);

  int expected = 0;
  for (int step = 0; step <= limit / 48 + 1; ++step) {
    EXPECT_TRUE(Wheel(-120));
    expected = std::min(limit, expected + 48);
    EXPECT_EQ(OpenWindowState()->aboutScroll, expected);
  }
  EXPECT_EQ(OpenWindowState()->aboutScroll, limit);
  EXPECT_TRUE(Wheel(-1));
  EXPECT_EQ(OpenWindowState()->aboutScroll, limit);

  EXPECT_TRUE(Wheel(0));
  EXPECT_EQ(OpenWindowState()->aboutScroll, limit);
  EXPECT_TRUE(Wheel(600));  // five notches at once still move one step
  EXPECT_EQ(OpenWindowState()->aboutScroll, std::max(0, limit - 48));
}

TEST_F(AboutPageTest, APositionPastTheEndIsBroughtBackWhenPainted) {
  Canvas canvas(width_, kShortHeight);
  OpenWindowState()->aboutScroll = 100000;
  Paint(canvas);
  ASSERT_GT(OpenWindowState()->aboutScrollMax, 0);
  EXPECT_EQ(OpenWindowState()->aboutScroll, OpenWindowState()->aboutScrollMax);
}

TEST_F(AboutPageTest, TheBarShowsTheThumbAtTheTopAndAtTheEnd) {
  Canvas canvas(width_, kShortHeight);
  Paint(canvas);
  const Bar top = ReadBar(canvas);
  ASSERT_GE(top.top, 224 + 27);
  EXPECT_EQ(top.bottom, kShortHeight - 62);
  EXPECT_EQ(top.thumbTop, top.top);
  EXPECT_GE(top.thumbBottom - top.thumbTop, 24);
  EXPECT_LT(top.thumbBottom, top.bottom);
  EXPECT_EQ(canvas.At(BarColumn(), top.bottom - 1), kTrack);

  OpenWindowState()->aboutScroll = OpenWindowState()->aboutScrollMax;
  Paint(canvas);
  const Bar end = ReadBar(canvas);
  EXPECT_EQ(end.top, top.top);
  EXPECT_EQ(end.thumbBottom, end.bottom);
  EXPECT_EQ(end.thumbBottom - end.thumbTop, top.thumbBottom - top.thumbTop);
  EXPECT_EQ(canvas.At(BarColumn(), end.top), kTrack);
}

TEST_F(AboutPageTest, ScrolledTextMovesUpByTheScrollAndStaysInsideTheView) {
  Canvas canvas(width_, kShortHeight);
  Paint(canvas);
  const Bar bar = ReadBar(canvas);
  ASSERT_GT(bar.top, 0);
  const int y1 = bar.top;
  const int y2 = bar.bottom;
  const int textRight = BarColumn() - 2;  // left of the bar
  std::vector<std::vector<COLORREF>> unscrolled;
  for (int y = 0; y < kShortHeight; ++y) unscrolled.push_back(canvas.Row(y, 33, textRight));

  Wheel(-120);
  const int step = OpenWindowState()->aboutScroll;
  ASSERT_EQ(step, 48);
  Paint(canvas);
  for (int y = y1; y + step < y2; ++y)
    ASSERT_EQ(canvas.Row(y, 33, textRight), unscrolled[y + step]) << "row " << y;
  // Nothing of the scrolled text above the view or below it.
  EXPECT_EQ(canvas.CountPainted(RECT{0, std::max(y1 - 27, kVersionBottom), width_, y1}), 0);
  EXPECT_EQ(canvas.CountPainted(RECT{0, y2, width_, kShortHeight}), 0);
}

TEST_F(AboutPageTest, WhenEverythingFitsThereIsNoBarAndTheWheelIsNotTaken) {
  Canvas canvas(width_, 3000);
  Paint(canvas);
  EXPECT_EQ(OpenWindowState()->aboutScrollMax, 0);
  const Bar bar = ReadBar(canvas);
  EXPECT_EQ(bar.top, -1);
  EXPECT_GT(canvas.CountPainted(RECT{0, 251, width_, 3000}), 0);  // the text is there
  EXPECT_FALSE(Wheel(-120));
  EXPECT_FALSE(Wheel(120));
  EXPECT_EQ(OpenWindowState()->aboutScroll, 0);
}

TEST_F(AboutPageTest, OtherPagesDoNotTakeTheWheel) {
  Canvas canvas(width_, kShortHeight);
  Paint(canvas);
  ASSERT_GT(OpenWindowState()->aboutScrollMax, 0);
  EnterModeSelect(TheApp());
  RedrawFromState();
  EXPECT_FALSE(Wheel(-120));
  EXPECT_EQ(OpenWindowState()->aboutScroll, 0);
}

TEST_F(AboutPageTest, ThePageOpensScrolledToTheTopWhereverItWasLeft) {
  Canvas canvas(width_, kShortHeight);
  Paint(canvas);
  ASSERT_TRUE(Wheel(-120));
  ASSERT_GT(OpenWindowState()->aboutScroll, 0);
  EnterModeSelect(TheApp());
  EnterAboutPage(TheApp());
  RedrawFromState();
  EXPECT_EQ(OpenWindowState()->aboutScroll, 0);
  EXPECT_EQ(OpenWindowState()->aboutScrollMax, 0);
}

}  // namespace
