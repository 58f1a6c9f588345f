// What the window paints on its own client area, page by page, taken into a memory picture: the
// backgrounds, the titles, the setup summary panel, the live show panel with its coloured lines and the
// auto-start banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "support/setlist_text.h"
#include "ui/win32/paint.h"
#include "ui/win32/pixels.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_fixture.h"

namespace {

// The expected colours are written out here as plain numbers, so these tests do not simply repeat
// whatever the painter uses.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWindowBackground = RGB(26, 26, 26);
constexpr COLORREF kPanelFill = RGB(34, 34, 34);
constexpr COLORREF kPanelBorder = RGB(51, 51, 51);
constexpr COLORREF kTitle = RGB(143, 143, 143);
constexpr COLORREF kHeading = RGB(235, 235, 235);
constexpr COLORREF kStatus = RGB(255, 255, 255);
constexpr COLORREF kSong = RGB(68, 255, 68);
constexpr COLORREF kShowTime = RGB(224, 224, 224);
constexpr COLORREF kDelay = RGB(255, 80, 80);
constexpr COLORREF kBannerLabel = RGB(190, 190, 190);
constexpr COLORREF kBannerCountdown = RGB(220, 190, 70);
constexpr COLORREF kSetupText = RGB(220, 220, 220);
constexpr COLORREF kWarning = RGB(255, 170, 0);

// Most tests here set the state, paint into a fresh canvas and then probe single pixels or count
// one colour inside a strip. Text is recognised by its colour and place, not by its words.
class WindowPaint : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.Project().AddRegion(1, "Opener", 0.0, 1800.0);
    // The songs last 1800 and 1230 seconds, 3030 in all or 50:30, which the setup test places
    // between two show durations.
    host.Project().AddRegion(2, "Closer", 1800.0, 3030.0);
    // Read after the base set-up, since there must be a window to measure.
    size_ = ClientSize();
  }

  // The client area as PaintWindow paints it now.
  void Paint(Canvas& canvas) { PaintWindow(Win(), canvas.dc()); }

  // R() and H() are the exclusive right and bottom edges, so probes step back from them: the last
  // column is R() - 1.
  int R() const { return size_.cx; }
  int H() const { return size_.cy; }

  // A show under way on the live page, as the snapshot tells the painter.
  void LiveShow(bool hasDelay) {
    // Writes the page and snapshot directly instead of starting a show, so the painter sees
    // exactly these values: 75 seconds elapsed (1:15) and a delay of 330 seconds (5:30).
    TheShow().setlist = SetlistFrom("1 2", 0);
    TheInterface().page = Page::LIVE;
    TheInterface().snapshot.clock.status = ShowStatus::LIVE;
    TheInterface().snapshot.playing = true;
    TheInterface().snapshot.clock.elapsedSeconds = 75.0;
    TheInterface().snapshot.clock.hasDelay = hasDelay;
    // Stored even when hasDelay is false, so a painter that looked at the number and not at the
    // flag would be found out.
    TheInterface().snapshot.clock.delaySeconds = 330.0;
  }

 private:
  SIZE size_{};
};

// Separate from the type of the same name in the layout test; the unnamed namespaces keep the two
// apart.
struct PageCase {
  const char* name;
  Page page;
  COLORREF background;
  bool hasTitle;
};

TEST_F(WindowPaint, TheMenuIsBlackEveryOtherPageDarkGreyAndOnlyTheMenuAndAboutHaveNoTitle) {
  const PageCase cases[] = {
      {"menu", Page::MODE_SELECT, kBlack, false},
      {"live", Page::LIVE, kWindowBackground, true},
      {"setup", Page::SETLIST_SETUP, kWindowBackground, true},
      {"practise", Page::PRACTISE, kWindowBackground, true},
      {"about", Page::ABOUT, kWindowBackground, false},
      {"options", Page::OPTIONS, kWindowBackground, true},
      {"sound-check", Page::SOUND_CHECK, kWindowBackground, true},
      {"finished", Page::FINISHED, kWindowBackground, true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TheInterface().page = c.page;
    // A new canvas for each page, so no pixel of the page before can satisfy a check.
    Canvas canvas(R(), H());
    Paint(canvas);
    // Two probes far apart, near the bottom left corner and near the right edge, show that the
    // background reaches across the client area.
    EXPECT_EQ(RgbAt(canvas, 3, H() - 3), Rgb(c.background));
    EXPECT_EQ(RgbAt(canvas, R() - 3, 40), Rgb(c.background));
    // The comparison works both ways: a page with a title needs some pixels of the title colour in
    // the top strip, and one without must have none.
    EXPECT_EQ(CountOf(canvas, {15, 2, R() - 15, 20}, kTitle) > 0, c.hasTitle);
  }
}

TEST_F(WindowPaint, TheMenuWordAndTheOptionsHeadingAreInTheHeadingColour) {
  TheInterface().page = Page::MODE_SELECT;
  Canvas menu(R(), H());
  Paint(menu);
  EXPECT_GT(CountOf(menu, {15, 337, R() - 15, 370}, kHeading), 0);
  TheInterface().page = Page::OPTIONS;
  Canvas options(R(), H());
  Paint(options);
  EXPECT_GT(CountOf(options, {30, 58, R() - 30, 90}, kHeading), 0);
}

TEST_F(WindowPaint, TheOptionsPageTellsPhonesWhereToGoOneLinePerAddress) {
  TheInterface().page = Page::OPTIONS;
  const COLORREF kLine = theme::kSetupText;
  const RECT heading{30, 205, R() - 30, 237};
  // Lines are 24 high and start 28 apart, at 245, 273 and 301. Two addresses take the first two,
  // so the count lands on the third; with one address it moves up to the second and the third
  // stays empty.
  const RECT firstLine{43, 245, R() - 30, 269};
  const RECT thirdLine{43, 301, R() - 30, 325};
  TheInterface().phones = PhoneAccess{{0xC0A80114u, 0x0A000005u}, 48194, 2};
  Canvas two(R(), H());
  Paint(two);
  EXPECT_GT(CountOf(two, heading, kHeading), 0);
  EXPECT_GT(CountOf(two, firstLine, kLine), 0);
  EXPECT_GT(CountOf(two, thirdLine, kLine), 0) << "two addresses, then the count";
  TheInterface().phones = PhoneAccess{{0xC0A80114u}, 48194, 0};
  Canvas one(R(), H());
  Paint(one);
  EXPECT_EQ(CountOf(one, thirdLine, kLine), 0) << "one address, then the count";
}

TEST_F(WindowPaint, TheSetupPageHasItsPanelHeadingSummaryAndTheWarningOnlyWhenTheMusicIsLonger) {
  TheShow().setlist = SetlistFrom("1 2");  // 50:30 of music
  EnterSetupPage(TheApp());
  // 45 minutes are 2700 seconds, less than the 3030 of music, so the warning appears. The 55
  // minutes further down are 3300 seconds and make it go away.
  ASSERT_TRUE(SetShowDurationMinutes(TheApp(), 45));
  RedrawFromState();
  Canvas warned(R(), H());
  Paint(warned);
  // The probes fix the panel from both sides: its fill, its border on three edges, and plain
  // window background just above it.
  EXPECT_EQ(RgbAt(warned, 25, 40), Rgb(kPanelFill));
  EXPECT_EQ(RgbAt(warned, R() / 2, 31), Rgb(kPanelBorder));   // top edge
  EXPECT_EQ(RgbAt(warned, 15, 110), Rgb(kPanelBorder));       // left edge
  EXPECT_EQ(RgbAt(warned, R() / 2, 197), Rgb(kPanelBorder));  // bottom edge
  EXPECT_EQ(RgbAt(warned, R() / 2, 26), Rgb(kWindowBackground));
  EXPECT_GT(CountOf(warned, {15, 204, R() - 15, 232}, kSetupText), 0);  // "SETLIST"
  EXPECT_GT(CountOf(warned, {33, 115, R() - 33, 139}, kSetupText), 0);  // songs
  EXPECT_GT(CountOf(warned, {33, 143, R() - 33, 167}, kSetupText), 0);  // music time
  EXPECT_GT(CountOf(warned, {33, 171, R() - 33, 195}, kWarning), 0);

  ASSERT_TRUE(SetShowDurationMinutes(TheApp(), 55));
  RedrawFromState();
  Canvas fits(R(), H());
  Paint(fits);
  EXPECT_EQ(CountOf(fits, {33, 171, R() - 33, 195}, kWarning), 0);
  // The strip is R() - 66 wide and 195 - 171 = 24 high, so this demands that every pixel in it is
  // panel fill. It rules out leftover text in any colour, not only in the warning's.
  EXPECT_EQ(CountOf(fits, {33, 171, R() - 33, 195}, kPanelFill), (R() - 66) * 24);
}

TEST_F(WindowPaint, AnEmptySetlistStillGetsTheSetupPanel) {
  EnterSetupPage(TheApp());
  RedrawFromState();
  Canvas canvas(R(), H());
  Paint(canvas);
  // The same points as in the test with songs, so the panel must keep its place when there is
  // nothing to sum up.
  EXPECT_EQ(RgbAt(canvas, 25, 40), Rgb(kPanelFill));
  EXPECT_EQ(RgbAt(canvas, R() / 2, 31), Rgb(kPanelBorder));
}

TEST_F(WindowPaint, TheShowPanelWithStatusSongShowTimeAndDelayLines) {
  LiveShow(true);
  Canvas canvas(R(), H());
  Paint(canvas);
  EXPECT_EQ(RgbAt(canvas, 20, 235), Rgb(kPanelFill));
  // The border rows 75 and 239 mark the panel's top and bottom; the counts further down use 240
  // because a rectangle's bottom is exclusive.
  EXPECT_EQ(RgbAt(canvas, R() / 2, 75), Rgb(kPanelBorder));
  EXPECT_EQ(RgbAt(canvas, R() / 2, 239), Rgb(kPanelBorder));
  EXPECT_EQ(RgbAt(canvas, R() / 2, 72), Rgb(kWindowBackground));
  EXPECT_GT(CountOf(canvas, {15, 83, R() - 15, 108}, kStatus), 0);
  EXPECT_GT(CountOf(canvas, {15, 118, R() - 15, 150}, kSong), 0);
  EXPECT_GT(CountOf(canvas, {15, 164, R() - 15, 194}, kShowTime), 0);
  EXPECT_GT(CountOf(canvas, {15, 201, R() - 15, 226}, kDelay), 0);
  // Each line keeps to its own strip.
  EXPECT_EQ(CountOf(canvas, {15, 75, R() - 15, 240}, kSong),
            CountOf(canvas, {15, 118, R() - 15, 150}, kSong));
  EXPECT_EQ(CountOf(canvas, {15, 75, R() - 15, 240}, kDelay),
            CountOf(canvas, {15, 201, R() - 15, 226}, kDelay));
}

// A song name far too long for its line: two names that differ only in their first letter must look
// different (the beginning is kept), two that differ only in their last must look the same (the end gives
// way to the ellipsis).
TEST_F(WindowPaint, ASongNameTooLongForItsLineKeepsItsBeginning) {
  // 120 wide letters overflow the line, which pushes the last character of each name out of sight.
  const std::string tail(120, 'm');
  host.Project().AddRegion(3, "A" + tail + "1", 3100.0, 3200.0);
  host.Project().AddRegion(4, "B" + tail + "1", 3200.0, 3300.0);
  host.Project().AddRegion(5, "A" + tail + "2", 3300.0, 3400.0);
  LiveShow(false);
  // Paints a setlist of one song and returns the pixels of rows 118 to 149, the song line's strip,
  // so that two names can be compared as pictures without reading text.
  auto songLine = [&](const char* setlist) {
    TheShow().setlist = SetlistFrom(setlist, 0);
    Canvas canvas(R(), H());
    Paint(canvas);
    std::vector<COLORREF> pixels;
    for (int y = 118; y < 150; ++y) {
      const std::vector<COLORREF> row = canvas.Row(y, 15, R() - 15);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
  };
  const std::vector<COLORREF> a1 = songLine("3");
  EXPECT_NE(a1, songLine("4")) << "the first letter was cut off";
  // Songs 3 and 5 differ only in the final digit, so equal pictures mean that the end is what was
  // cut.
  EXPECT_EQ(a1, songLine("5"));
}

TEST_F(WindowPaint, NoDelayLineWhileTheDelayFlagIsClearEvenWithADelayStored) {
  LiveShow(false);
  Canvas canvas(R(), H());
  Paint(canvas);
  EXPECT_EQ(CountOf(canvas, {15, 75, R() - 15, 240}, kDelay), 0);
  // The panel itself must still be there, or the missing delay line would prove nothing.
  EXPECT_EQ(RgbAt(canvas, 20, 235), Rgb(kPanelFill));
}

TEST_F(WindowPaint, TheFinishedPageIsPaintedLikeTheLivePage) {
  LiveShow(true);
  // Status and playing are changed before the first picture, so the page is the only difference
  // between the two.
  TheInterface().snapshot.clock.status = ShowStatus::FINISHED;
  TheInterface().snapshot.playing = false;
  Canvas live(R(), H());
  Paint(live);
  TheInterface().page = Page::FINISHED;
  Canvas finished(R(), H());
  Paint(finished);
  // Compares every third pixel in both directions, about one in nine. ASSERT_EQ leaves the test at
  // the first difference, which keeps a mismatch from printing thousands of lines.
  for (int y = 0; y < H(); y += 3)
    for (int x = 0; x < R(); x += 3) ASSERT_EQ(live.At(x, y), finished.At(x, y)) << x << "," << y;
}

TEST_F(WindowPaint, BeforeTheShowTheBannerCountsDownToTheScheduledStartAndThenDisappears) {
  TheShow().setlist = SetlistFrom("1 2", 0);
  EnterLivePage(TheApp());
  RedrawFromState();
  const RECT strip{15, 79, R() - 15, 105};
  // The scheduled time starts at the left end, the countdown ends at the right end.
  const RECT left{15, 79, 200, 105};
  // Two separate ends of the strip, so each colour can be required at one end and ruled out at the
  // other; a swapped or misplaced text would fail.
  const RECT right{R() - 100, 79, R() - 15, 105};
  {
    Canvas canvas(R(), H());
    Paint(canvas);
    EXPECT_EQ(CountOf(canvas, strip, kBannerLabel), 0) << "auto-start is off";
    EXPECT_EQ(RgbAt(canvas, 20, 235), Rgb(kWindowBackground)) << "no show panel before the show";
  }
  // Thirty seconds before the start time of 20:00 set below, so a countdown is due.
  clock.SetLocalTime(19, 59, 30);
  ASSERT_TRUE(SetAutoStartEnabled(TheApp(), true));
  RedrawFromState();
  // Written after the switch and the redraw, so that these values are the ones painted whatever
  // those two steps left behind.
  TheInterface().autoStartHour = 20;
  TheInterface().autoStartMinute = 0;
  {
    Canvas canvas(R(), H());
    Paint(canvas);
    EXPECT_GT(CountOf(canvas, left, kBannerLabel), 0);
    EXPECT_EQ(CountOf(canvas, right, kBannerLabel), 0);
    EXPECT_GT(CountOf(canvas, right, kBannerCountdown), 0);
    EXPECT_EQ(CountOf(canvas, left, kBannerCountdown), 0);
  }
  // Exactly the start time, with nothing left to count. There is no redraw before the next
  // picture, so painting itself must take the time from the clock.
  clock.SetLocalTime(20, 0, 0);
  {
    Canvas canvas(R(), H());
    Paint(canvas);
    EXPECT_EQ(CountOf(canvas, strip, kBannerLabel), 0);
    EXPECT_EQ(CountOf(canvas, strip, kBannerCountdown), 0);
  }
}

}  // namespace
