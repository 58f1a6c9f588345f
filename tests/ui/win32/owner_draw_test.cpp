// The owner-drawn buttons and list rows of the real window, each drawn into a memory picture as the
// system asks for it: button colours by role and state, the toggle ring, the live rows with the current
// and played songs, the setup rows with their in-row buttons, and the track rows with mute, solo and
// their folder indentation.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/setlist_text.h"
#include "ui/win32/pixels.h"
#include "ui/win32/window_fixture.h"

namespace {

// Draws buttons and list rows of the real window into Canvas pictures, then reads single pixels,
// colour counts and text contrast from them. OwnerDraw prepares three songs; LiveRows and
// SetupRows add a setlist, enter their page and redraw from the state before a row is drawn.
// DrawItemInto receives the item and the state flags as arguments, so a test can ask for a
// pressed, disabled or selected look without bringing the control into that state. Sample points
// are counted from the right edge where buttons and durations stand there, so row canvases are as
// wide as the list.
constexpr COLORREF kWindowBackground = RGB(26, 26, 26);
constexpr COLORREF kRowBackground = RGB(21, 21, 21);
constexpr COLORREF kRowLine = RGB(37, 37, 37);

class OwnerDraw : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    AddThreeSongs();
  }
  // Turns the control's real enabled state into the draw flag, for tests that want the button as
  // it stands at that moment and not in a state of their choosing.
  static UINT EnabledState(HWND control) { return IsWindowEnabled(control) ? 0u : ODS_DISABLED; }
};

// ---- Buttons -----------------------------------------------------------------------------------------

struct ButtonCase {
  const char* name;
  ControlSlot slot;
  const wchar_t* caption;  // null: as it is
  // ODS_ flags handed straight to the drawing; the control itself is neither pressed nor disabled
  // for a case.
  UINT state;
  // Expected at (6, 24), beside the caption; the border is expected in the middle of the top and
  // bottom edges.
  COLORREF fill;
  COLORREF border;
};

// One window serves all the cases, so a caption set for one stays for the next. The cases for
// playSelectedButton therefore each bring their own caption, which decides between green and gold,
// whatever its letter case. The disabled cases expect the same grey for two buttons that are
// otherwise green.
TEST_F(OwnerDraw, ButtonsAreColouredByWhatTheyDoAndByTheirState) {
  const ButtonCase cases[] = {
      {"start show", &WindowControls::startShowButton, nullptr, 0, RGB(46, 122, 62), RGB(68, 170, 85)},
      {"end show", &WindowControls::endShowButton, nullptr, 0, RGB(61, 37, 37), RGB(136, 68, 68)},
      {"stop", &WindowControls::stopButton, nullptr, 0, RGB(122, 41, 41), RGB(170, 68, 68)},
      {"practise play", &WindowControls::practisePlayButton, nullptr, 0, RGB(46, 122, 62), RGB(68, 170, 85)},
      {"practise stop", &WindowControls::practiseStopButton, nullptr, 0, RGB(122, 41, 41), RGB(170, 68, 68)},
      {"play next", &WindowControls::playNextButton, nullptr, 0, RGB(46, 122, 62), RGB(68, 170, 85)},
      {"play next pressed", &WindowControls::playNextButton, nullptr, ODS_SELECTED, RGB(68, 170, 85),
       RGB(100, 205, 115)},
      {"play selected", &WindowControls::playSelectedButton, L"PLAY SELECTED SONG", 0, RGB(46, 122, 62),
       RGB(68, 170, 85)},
      {"play selected, other case", &WindowControls::playSelectedButton, L"Play Selected Song", 0,
       RGB(46, 122, 62), RGB(68, 170, 85)},
      {"play selected pressed", &WindowControls::playSelectedButton, L"PLAY SELECTED SONG", ODS_SELECTED,
       RGB(68, 170, 85), RGB(100, 205, 115)},
      {"re-play", &WindowControls::playSelectedButton, L"RE-PLAY CURRENT SONG", 0, RGB(122, 96, 24),
       RGB(220, 175, 45)},
      {"re-play pressed", &WindowControls::playSelectedButton, L"RE-PLAY CURRENT SONG", ODS_SELECTED,
       RGB(220, 175, 45), RGB(245, 205, 80)},
      {"plain", &WindowControls::optionsButton, nullptr, 0, RGB(51, 51, 51), RGB(85, 85, 85)},
      {"plain pressed", &WindowControls::optionsButton, nullptr, ODS_SELECTED, RGB(0, 170, 254),
       RGB(85, 85, 85)},
      {"disabled", &WindowControls::startShowButton, nullptr, ODS_DISABLED, RGB(42, 42, 42), RGB(58, 58, 58)},
      {"disabled play next", &WindowControls::playNextButton, nullptr, ODS_DISABLED, RGB(42, 42, 42),
       RGB(58, 58, 58)},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    HWND button = Ctl(c.slot);
    if (c.caption != nullptr) SetWindowTextW(button, c.caption);
    Canvas canvas(200, 48);
    DrawItemInto(canvas, button, 0, c.state);
    EXPECT_EQ(RgbAt(canvas, 6, 24), Rgb(c.fill));
    // x = 100 is the middle of the 200 pixel edge, away from the rounded corners that the play
    // next button has.
    EXPECT_EQ(RgbAt(canvas, 100, 0), Rgb(c.border));
    EXPECT_EQ(RgbAt(canvas, 100, 47), Rgb(c.border));
    // The caption reads at 4.5:1 at least, disabled or pressed too.
    EXPECT_GE(TextContrast(canvas, {12, 6, 188, 42}, c.fill), 4.5);
  }
}

// A rounded corner leaves pixel (0, 0) outside the button's shape, so the window background shows
// there; a square one covers it.
TEST_F(OwnerDraw, OnlyPlayNextSongHasRoundedCornersOnTheWindowBackground) {
  Canvas next(200, 48);
  DrawItemInto(next, Controls().playNextButton, 0, 0);
  EXPECT_EQ(RgbAt(next, 0, 0), Rgb(kWindowBackground));
  EXPECT_EQ(RgbAt(next, 199, 47), Rgb(kWindowBackground));
  Canvas stop(200, 48);
  DrawItemInto(stop, Controls().stopButton, 0, 0);
  // The corner pixel of the square button has the fill colour, not the border colour (170, 68, 68)
  // found at the middle of the edge.
  EXPECT_EQ(RgbAt(stop, 0, 0), Rgb(RGB(122, 41, 41)));
}

TEST_F(OwnerDraw, PlaySelectedSongTurnsGoldWhenStopOffersToPlayTheCurrentSongAgain) {
  TheShow().setlist = SetlistFrom("1 2 3");
  EnterLivePage(TheApp());
  Click(Controls().startShowButton);
  RunMs(100);
  Click(Controls().stopButton);
  RunMs(100);
  // The caption drives the colour, so it is checked first: a wrong colour below is then a drawing
  // fault and not a state that was never reached.
  ASSERT_EQ(TextOf(Controls().playSelectedButton), L"RE-PLAY CURRENT SONG");
  Canvas gold(300, 50);
  DrawItemInto(gold, Controls().playSelectedButton, 0, EnabledState(Controls().playSelectedButton));
  EXPECT_EQ(RgbAt(gold, 6, 25), Rgb(RGB(122, 96, 24)));

  // Row 2 is the third song, not the one just stopped, so the button goes back to offering the
  // selected song.
  SelectRow(Controls().liveSetlistList, 2);
  RunMs(100);
  ASSERT_EQ(TextOf(Controls().playSelectedButton), L"PLAY SELECTED SONG");
  Canvas green(300, 50);
  DrawItemInto(green, Controls().playSelectedButton, 0, EnabledState(Controls().playSelectedButton));
  EXPECT_EQ(RgbAt(green, 6, 25), Rgb(RGB(46, 122, 62)));
}

TEST_F(OwnerDraw, ATogglesRingShowsWhileItIsOnAlsoWhenItIsDisabled) {
  constexpr COLORREF kRing = RGB(255, 205, 0);
  EnterPractisePage(TheApp());  // the toggles wait for the next tick to be enabled
  RedrawFromState();
  HWND loop = Controls().loopButton;
  ASSERT_FALSE(IsWindowEnabled(loop));
  Canvas off(70, 46);
  DrawItemInto(off, loop, 0, EnabledState(loop));
  EXPECT_EQ(CountOf(off, {0, 0, 70, 46}, kRing), 0);

  // The click takes effect although the button is disabled, as the next line confirms; that gives
  // a toggle that is on and disabled at once.
  Click(loop);
  ASSERT_TRUE(TheInterface().loop);
  Canvas on(70, 46);
  DrawItemInto(on, loop, 0, EnabledState(loop));
  // On a 70 by 46 button these two points lie one pixel inside the left and top edges. The point
  // at y = 5 is already past the ring and shows the disabled fill.
  EXPECT_EQ(RgbAt(on, 1, 23), Rgb(kRing));
  EXPECT_EQ(RgbAt(on, 35, 1), Rgb(kRing));
  EXPECT_EQ(RgbAt(on, 35, 5), Rgb(RGB(42, 42, 42))) << "still drawn disabled";

  // A push button that is not a toggle gets no ring, whatever its user data says.
  SetWindowLongPtrW(Controls().practisePlayButton, GWLP_USERDATA, 1);
  Canvas play(105, 46);
  DrawItemInto(play, Controls().practisePlayButton, 0, 0);
  EXPECT_EQ(CountOf(play, {0, 0, 105, 46}, kRing), 0);
}

// ---- Live rows ---------------------------------------------------------------------------------------

class LiveRows : public OwnerDraw {
 protected:
  // The text gives four rows: 0 is song 1, 1 is song 2, 2 is the pause and 3 is song 3. The second
  // redraw is needed because MarkPlayed comes after the first one, and the list must show the mark
  // before row 0 is drawn.
  void SetUp() override {
    OwnerDraw::SetUp();
    TheShow().setlist = SetlistFrom("1 2* P 3", 1);
    EnterLivePage(TheApp());
    RedrawFromState();
    MarkPlayed(TheApp(), 0);
    RedrawFromState();
    list_ = Controls().liveSetlistList;
    width_ = ClientSizeOf(list_).cx;
  }
  // Row `row` as the list draws it, selected or not.
  void Draw(Canvas& canvas, int row, bool selected) {
    // The selected look comes from the argument alone, so a row can be drawn both ways without
    // changing the list's selection.
    DrawItemInto(canvas, list_, row, selected ? ODS_SELECTED : 0);
  }

  HWND list_ = nullptr;
  int width_ = 0;
};

constexpr COLORREF kLiveGreen = RGB(68, 255, 68);
constexpr COLORREF kStrike = RGB(150, 150, 150);

TEST_F(LiveRows, APlayedSongIsStruckThroughWithItsDurationDimmed) {
  Canvas played(width_, 48);
  Draw(played, 0, false);
  // x = 52 lies between the number (8 to 48) and the title (from 56), and width_ - 8 lies right of
  // the duration, so no letter can supply this colour. The point at y = 10 shows that the colour
  // is a line and not a fill.
  EXPECT_EQ(RgbAt(played, 52, 24), Rgb(kStrike));
  EXPECT_EQ(RgbAt(played, width_ - 8, 24), Rgb(kStrike));
  EXPECT_EQ(RgbAt(played, 52, 10), Rgb(kRowBackground));
  // Looks for the dimmed colour and for the absence of the normal one, so a duration drawn in both
  // would fail. Text is only counted as present, since the number of inked pixels depends on the
  // font.
  EXPECT_GT(CountOf(played, {width_ - 74, 0, width_ - 10, 48}, RGB(115, 135, 155)), 0);
  EXPECT_EQ(CountOf(played, {width_ - 74, 0, width_ - 10, 48}, RGB(130, 160, 200)), 0);
  EXPECT_GT(CountOf(played, {8, 0, 48, 48}, RGB(128, 128, 128)), 0);

  Canvas waiting(width_, 48);
  Draw(waiting, 3, false);
  EXPECT_EQ(RgbAt(waiting, 52, 24), Rgb(kRowBackground));
  // The band covers y = 22 to 26, the middle of the row where the strike of a played song runs.
  EXPECT_EQ(CountOf(waiting, {0, 22, width_, 27}, kStrike), 0);
  EXPECT_GT(CountOf(waiting, {width_ - 74, 0, width_ - 10, 48}, RGB(130, 160, 200)), 0);
  EXPECT_GT(CountOf(waiting, {8, 0, 48, 48}, RGB(170, 170, 170)), 0);
  // Every text of both rows reads at 4.5:1 at least: number, title and duration.
  for (const RECT& part :
       {RECT{8, 0, 48, 20}, RECT{56, 0, width_ - 82, 20}, RECT{width_ - 74, 0, width_ - 10, 20}}) {
    // The parts end at y = 20, above the strike at y = 24, so the line is not measured as if it
    // were text.
    EXPECT_GE(TextContrast(played, part, kRowBackground), 4.5);
    EXPECT_GE(TextContrast(waiting, part, kRowBackground), 4.5);
  }
}

TEST_F(LiveRows, TheSelectedRowIsLitWithABarAndGreenTextAPlayedOneKeepsItsStrike) {
  Canvas current(width_, 48);
  Draw(current, 1, true);
  EXPECT_EQ(RgbAt(current, 2, 24), Rgb(kLiveGreen));
  // x = 6 is just right of the bar, which takes columns 0 to 4, and shows the tint of a selected
  // row.
  EXPECT_EQ(RgbAt(current, 6, 3), Rgb(RGB(51, 43, 26)));
  EXPECT_GT(CountOf(current, {56, 0, width_ - 82, 48}, kLiveGreen), 0);

  Canvas played(width_, 48);
  Draw(played, 0, true);
  // Being selected changes the title to green, while the strike and the dimmed duration of a
  // played song stay.
  EXPECT_GT(CountOf(played, {56, 0, width_ - 82, 48}, kLiveGreen), 0);
  EXPECT_EQ(RgbAt(played, 52, 24), Rgb(kStrike));
  EXPECT_GT(CountOf(played, {width_ - 74, 0, width_ - 10, 48}, RGB(115, 135, 155)), 0);
}

TEST_F(LiveRows, APauseRowIsGreyOrGreenWhenSelected) {
  Canvas pause(width_, 48);
  Draw(pause, 2, false);
  // Searches nearly the whole row, so the test does not depend on where the pause text stands.
  EXPECT_GT(CountOf(pause, {8, 0, width_ - 8, 48}, RGB(170, 170, 170)), 0);
  Canvas selected(width_, 48);
  Draw(selected, 2, true);
  EXPECT_GT(CountOf(selected, {8, 0, width_ - 8, 48}, kLiveGreen), 0);
}

TEST_F(LiveRows, ARowWithoutItsRecordShowsOnlyItsBackgroundAndSelectionBar) {
  SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L" "));  // no record attached
  // The new row is taken to be the last one, so its index is the count less one.
  const int row = static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0)) - 1;
  Canvas canvas(width_, 48);
  Draw(canvas, row, true);
  // Equality with the full area, 5 * 48 = 240 pixels, means that nothing is drawn over the bar.
  // The next check does the same for the rest of the row, so text, or a line at the bottom, would
  // fail it.
  EXPECT_EQ(CountOf(canvas, {0, 0, 5, 48}, kLiveGreen), 5 * 48);
  EXPECT_EQ(CountOf(canvas, {5, 0, width_, 48}, RGB(51, 43, 26)), (width_ - 5) * 48);
}

// ---- Setup rows --------------------------------------------------------------------------------------

class SetupRows : public OwnerDraw {
 protected:
  // The setlist has to be in place before the page is entered and redrawn, because the tests draw
  // rows by their index in that list: 0 song 1, 1 song 2 with auto-start, 2 the pause, 3 song 3.
  void SetUp() override {
    OwnerDraw::SetUp();
    TheShow().setlist = SetlistFrom("1 2* P 3");
    EnterSetupPage(TheApp());
    RedrawFromState();
    list_ = Controls().setupSetlistList;
    width_ = ClientSizeOf(list_).cx;
  }
  HWND list_ = nullptr;
  int width_ = 0;
};

constexpr COLORREF kRowButton = RGB(51, 51, 51);
constexpr COLORREF kRemoveButton = RGB(66, 37, 37);

struct SetupRowCase {
  const char* name;
  int row;
  COLORREF autoStartButton;  // at the "A" place
};

// The place of the "A" button has three outcomes: the plain button colour when auto-start is off,
// green when it is on, and the bare row background when the row has no such button. The other
// buttons are expected at the same places in all four rows.
TEST_F(SetupRows, SongsThatMayStartByThemselvesGetTheAButtonPausesAndSongsAfterAPauseDoNot) {
  const SetupRowCase cases[] = {
      {"first song", 0, kRowButton},
      {"song after a song, auto-start on", 1, RGB(36, 96, 55)},
      {"pause", 2, kRowBackground},
      {"song after a pause", 3, kRowBackground},
  };
  for (const SetupRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(width_, 48);
    DrawItemInto(canvas, list_, c.row, 0);
    const int top = 10;  // above the captions, inside the buttons (rows' buttons run from 8 to 40)
    EXPECT_EQ(RgbAt(canvas, width_ - 140, top), Rgb(c.autoStartButton));
    EXPECT_EQ(RgbAt(canvas, width_ - 100, top), Rgb(kRowButton));     // "↑"
    EXPECT_EQ(RgbAt(canvas, width_ - 62, top), Rgb(kRowButton));      // "↓"
    EXPECT_EQ(RgbAt(canvas, width_ - 24, top), Rgb(kRemoveButton));   // "×"
    EXPECT_EQ(RgbAt(canvas, width_ - 81, top), Rgb(kRowBackground));  // the gap between "↑" and "↓"
    EXPECT_EQ(RgbAt(canvas, width_ - 3, top), Rgb(kRowBackground));
    EXPECT_EQ(RgbAt(canvas, width_ / 2, 47), Rgb(kRowLine));
  }
}

// A song whose region is gone is marked after its title in the warning colour, in both lists.
TEST_F(OwnerDraw, ASongWhoseRegionIsMissingIsMarkedInTheWarningColourInBothLists) {
  constexpr COLORREF kWarning = RGB(255, 170, 0);
  // AddThreeSongs supplies the regions and 7 is not among them, so row 1 is the song without a
  // region and row 0 is the intact one to compare with.
  TheShow().setlist = SetlistFrom("1 7 2");
  struct Case {
    const char* name;
    void (*enter)(AppState&);
    // A pointer to member, so the table can name a list and the loop fetches its handle from
    // Controls() after the page is entered.
    HWND WindowControls::*list;
  };
  const Case cases[] = {{"setup", EnterSetupPage, &WindowControls::setupSetlistList},
                        {"live", EnterLivePage, &WindowControls::liveSetlistList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.enter(TheApp());
    RedrawFromState();
    HWND list = Controls().*c.list;
    const int width = ClientSizeOf(list).cx;
    Canvas missing(width, 48);
    DrawItemInto(missing, list, 1, 0);
    // The range ends 82 pixels from the right edge, and more than 20 pixels of the exact colour
    // are asked for, so a few stray ones do not pass as a mark.
    EXPECT_GT(CountOf(missing, {45, 0, width - 82, 48}, kWarning), 20);
    Canvas present(width, 48);
    DrawItemInto(present, list, 0, 0);
    EXPECT_EQ(CountOf(present, {0, 0, width, 48}, kWarning), 0);
  }
}

// The regions are one minute each, so every duration reads "01:00": their right ends must line up.
TEST_F(SetupRows, TheDurationsStandInOneColumnWithOrWithoutTheAButton) {
  constexpr COLORREF kDuration = RGB(130, 160, 200);
  // Scans columns leftwards from just left of the "A" button's place and returns the first that
  // holds the duration colour, which is the right end of the text. It returns -1 when there is
  // none.
  auto durationRight = [&](int row) {
    Canvas canvas(width_, 48);
    DrawItemInto(canvas, list_, row, 0);
    for (int x = width_ - 150; x > 0; --x)
      if (CountOf(canvas, {x, 0, x + 1, 48}, kDuration) > 0) return x;
    return -1;
  };
  const int withA = durationRight(0);
  // Without this check two rows that show no duration would both give -1 and compare as equal.
  ASSERT_GT(withA, 0);
  EXPECT_EQ(durationRight(3), withA) << "the song after the pause has no \"A\"";
}

TEST_F(SetupRows, ASelectedRowIsTintedGreen) {
  Canvas canvas(width_, 48);
  DrawItemInto(canvas, list_, 0, ODS_SELECTED);
  // (3, 3) is a corner of the row clear of text. The tint differs from the (51, 43, 26) of a
  // selected live row.
  EXPECT_EQ(RgbAt(canvas, 3, 3), Rgb(RGB(34, 51, 42)));
}

// The number of a row and its title keep apart, also with three digits: the title drawn over a row
// whose title is blank shows where the number's ink ends and the title's begins.
TEST_F(SetupRows, ThreeDigitNumbersKeepAGapBeforeTheTitle) {
  // Regions 101 to 220 fill rows 0 to 119, so row 8 shows number 09 and holds region 109. Each row
  // is drawn twice with only the title changed: the blank drawing gives the number's ink, and the
  // difference between the two gives the title's.
  std::string songs;
  for (int i = 1; i <= 120; ++i) {
    host.Project().AddRegion(100 + i, " ", 200.0 + i, 200.5 + i);
    songs += (i > 1 ? " " : "") + std::to_string(100 + i);
  }
  TheShow().setlist = SetlistFrom(songs);
  for (int row : {8, 99, 119}) {  // numbers 09, 100, 120
    SCOPED_TRACE(row);
    const int region = 101 + row;
    host.Project().RenameRegion(region, " ");
    // The page is entered and redrawn after each rename so that the list row carries the new title
    // before it is drawn.
    EnterSetupPage(TheApp());
    RedrawFromState();
    Canvas blank(width_, 48);
    DrawItemInto(blank, list_, row, 0);
    host.Project().RenameRegion(region, "Wonderwall");
    EnterSetupPage(TheApp());
    RedrawFromState();
    Canvas titled(width_, 48);
    DrawItemInto(titled, list_, row, 0);

    int numberEnd = -1;  // the last column of the number's ink
    int titleStart = -1;
    // The left half keeps the duration and the buttons out of the search, and stopping at y = 46
    // leaves out the line at the bottom of the row, which would otherwise count as ink.
    for (int x = 0; x < width_ / 2; ++x)
      for (int y = 0; y < 47; ++y) {
        // Columns are visited from left to right, so the last one stored is the rightmost with
        // ink; titleStart is stored once and keeps the leftmost difference.
        if (blank.At(x, y) != kRowBackground) numberEnd = x;
        if (titleStart < 0 && titled.At(x, y) != blank.At(x, y)) titleStart = x;
      }
    ASSERT_GT(numberEnd, 0);
    ASSERT_GT(titleStart, 0);
    // If the number ends at column 40, the title may start at 46 at the earliest, which leaves
    // five empty columns between them.
    EXPECT_GE(titleStart - numberEnd, 6)
        << "number ends at " << numberEnd << ", title starts at " << titleStart;
  }
}

// ---- Track rows --------------------------------------------------------------------------------------

TEST_F(OwnerDraw, TrackRowsIndentTwentyTwoPixelsPerFolderLevelAndLightMuteAndSolo) {
  standin::FakeProject& p = host.Project();
  p.AddTrack("Band", 1);             // level 0, opens a folder
  p.AddTrack("Band", 1, true);       // level 1, muted, opens another
  p.AddTrack("Band", -2, false, 1);  // level 2, soloed, closes both
  EnterSoundCheckPage(TheApp());
  RedrawFromState();
  ASSERT_EQ(TheInterface().trackRows.size(), 3u);
  HWND list = Controls().tracksList;
  const int W = ClientSizeOf(list).cx;
  int nameLeft[3] = {};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    Canvas canvas(W, 42);
    DrawItemInto(canvas, list, row, 0);
    // The rectangle leaves out the M and S buttons on the right and the line at y = 41, both of
    // which differ from the background and would be taken for the name.
    nameLeft[row] = LeftmostOther(canvas, {0, 1, W - 88, 40}, kRowBackground);
    // Only the track's own flag lights its button: row 2 lies inside the muted folder of row 1 and
    // still expects a plain "M".
    const bool muted = row == 1;
    const bool soloed = row == 2;
    EXPECT_EQ(RgbAt(canvas, W - 70, 8), Rgb(muted ? RGB(180, 40, 40) : kRowButton));
    EXPECT_EQ(RgbAt(canvas, W - 60, 4), Rgb(muted ? RGB(220, 70, 70) : RGB(85, 85, 85)));
    EXPECT_EQ(RgbAt(canvas, W - 34, 8), Rgb(soloed ? RGB(190, 155, 30) : kRowButton));
    EXPECT_EQ(RgbAt(canvas, W - 24, 4), Rgb(soloed ? RGB(235, 200, 70) : RGB(85, 85, 85)));
    // "M" and "S" read at 4.5:1 at least, on or off.
    EXPECT_GE(TextContrast(canvas, {W - 72, 8, W - 48, 34}, muted ? RGB(180, 40, 40) : kRowButton), 4.5);
    EXPECT_GE(TextContrast(canvas, {W - 36, 8, W - 12, 34}, soloed ? RGB(190, 155, 30) : kRowButton), 4.5);
    EXPECT_EQ(RgbAt(canvas, W / 2, 41), Rgb(kRowLine));
    // The first track's name is white, the others light grey.
    const RECT name{0, 0, W - 88, 41};
    // Comparing two truth values checks both directions: white must be there in row 0 and must be
    // missing in rows 1 and 2.
    EXPECT_EQ(CountOf(canvas, name, RGB(255, 255, 255)) > 0, row == 0);
    EXPECT_EQ(CountOf(canvas, name, RGB(205, 205, 205)) > 0, row != 0);
  }
  ASSERT_GT(nameLeft[0], 0);
  EXPECT_EQ(nameLeft[1] - nameLeft[0], 22);
  EXPECT_EQ(nameLeft[2] - nameLeft[0], 44);
}

}  // namespace
