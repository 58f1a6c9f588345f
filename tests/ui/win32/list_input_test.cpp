// Clicks (a press and its release) on the setup list's in-row buttons, sent to the real list: which
// button a pixel belongs to, the gaps between them, and the strip of a row that has no "A" button.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/setlist_text.h"
#include "ui/win32/window_fixture.h"

namespace {

constexpr int kRowHeight = 48;

class SetupListClicks : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    for (int i = 1; i <= 3; ++i)
      host.Project().AddRegion(i, "Song " + std::to_string(i), 60.0 * i, 60.0 * i + 50);
    Start("1 2 P 3");
  }
  void Start(const std::string& setlist) {
    TheShow().setlist = SetlistFrom(setlist);
    EnterSetupPage(TheApp());
    RedrawFromState();
    list_ = Controls().setupSetlistList;
    RECT client{};
    GetClientRect(list_, &client);
    width_ = client.right;
  }
  // A click `fromRight` pixels left of the list's right edge, in the middle of `row`; then what it
  // posted is handled.
  void ClickAt(int row, int fromRight) {
    const LPARAM point = MAKELPARAM(width_ - fromRight, row * kRowHeight + kRowHeight / 2);
    SendMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(list_, WM_LBUTTONUP, 0, point);
    Pump();
  }

  HWND list_ = nullptr;
  int width_ = 0;
};

TEST_F(SetupListClicks, AClickInTheGapBetweenUpAndDownDoesNothing) {
  // "↑" covers R-117 .. R-84, "↓" R-79 .. R-46: the gap is R-83 .. R-80. There the click is the list's
  // own: it selects the row.
  for (int fromRight = 83; fromRight >= 80; --fromRight) {
    SCOPED_TRACE(fromRight);
    for (int row : {1, 2}) {
      ClickAt(row, fromRight);
      EXPECT_EQ(Selection(list_), row);
    }
    EXPECT_EQ(Describe(TheShow().setlist), "1 2 P 3");
  }
  ClickAt(1, 84);  // the last pixel of "↑"
  EXPECT_EQ(Describe(TheShow().setlist), "2 1 P 3");
}

struct StripCase {
  const char* name;
  int row;
  int fromRight;
  const char* after;
};

TEST_F(SetupListClicks, EachButtonOfTheStripDoesItsActionAndAPauseRowHasNoA) {
  const StripCase cases[] = {
      {"song: A", 1, 138, "1 2* P 3"},
      {"song: first pixel of A", 1, 155, "1 2* P 3"},
      {"song: gap after A", 1, 119, "1 2 P 3"},
      {"song: up", 1, 100, "2 1 P 3"},
      {"song: down", 1, 62, "1 P 2 3"},
      {"song: gap before remove", 1, 43, "1 2 P 3"},
      {"song: remove", 1, 24, "1 P 3"},
      {"song: last pixel of remove", 1, 8, "1 P 3"},
      {"song: right of the strip", 1, 6, "1 2 P 3"},
      {"pause: where A would be", 2, 138, "1 2 P 3"},
      {"pause: up", 2, 117, "1 P 2 3"},
      {"pause: down", 2, 62, "1 2 3 P"},
      {"pause: remove", 2, 24, "1 2 3"},
      {"song after a pause: no A", 3, 138, "1 2 P 3"},
      {"song after a pause: up", 3, 100, "1 2 3 P"},
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start("1 2 P 3");
    ClickAt(c.row, c.fromRight);
    EXPECT_EQ(Describe(TheShow().setlist), c.after);
  }
}

TEST_F(SetupListClicks, AClickBelowTheLastRowIsTheListsOwn) {
  SendMessageW(list_, LB_SETCURSEL, 0, 0);
  ClickAt(6, 24);
  EXPECT_EQ(Describe(TheShow().setlist), "1 2 P 3");
  EXPECT_EQ(Selection(list_), 0);
}

}  // namespace
