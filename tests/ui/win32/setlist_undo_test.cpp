// Taking back a removal on the setup page: UNDO stands beside the pause button for ten seconds after
// "×", Ctrl+Z does the same, and an undo never puts back an entry over a list that changed since.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "ui/win32/dpi.h"
#include "ui/win32/keys.h"
#include "ui/win32/mouse.h"
#include "ui/win32/window_fixture.h"

namespace {

// At 96 DPI and at 144, where the rows and their buttons are half as big again.
class SetlistUndoTest : public DpiWindowFixture {
 protected:
  void SetUp() override {
    DpiWindowFixture::SetUp();
    for (int i = 1; i <= 3; ++i)
      host.Project().AddRegion(i, "Song " + std::to_string(i), i * 100.0, i * 100.0 + 60);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(AddSong(TheShow().setlist, i));
    TheShow().setlist.items[1].autoStart = true;
    EnterSetupPage(TheApp());
    RedrawFromState();
    BringWindowToTop();
    list = Controls().setupSetlistList;
  }

  // A click on the "×" of `row`, as the mouse gives it.
  void RemoveRow(int row) {
    RECT client{};
    GetClientRect(list, &client);
    const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    ClickAt(list, client.right - MulDiv(24, GetParam(), 96), row * height + height / 2);
    Pump();
    Tick();
  }

  std::string Regions() const {
    std::string text;
    for (const SetlistItem& item : TheShow().setlist.items)
      text += (item.isPause ? std::string("P") : std::to_string(item.regionId)) +
              (item.autoStart ? "*" : "") + " ";
    return text;
  }

  bool UndoShown() const {
    return Shown(Controls().undoRemoveButton) && Enabled(Controls().undoRemoveButton);
  }

  HWND list = nullptr;
};

TEST_P(SetlistUndoTest, UndoAndCtrlZPutTheRemovedEntryBackAsItWas) {
  ASSERT_EQ(Regions(), "1 2* 3 ");
  EXPECT_FALSE(UndoShown());
  RemoveRow(1);
  ASSERT_EQ(Regions(), "1 3 ");
  EXPECT_TRUE(UndoShown());
  ClickOn(Controls().undoRemoveButton);
  Tick();
  EXPECT_EQ(Regions(), "1 2* 3 ");
  EXPECT_FALSE(UndoShown());

  RemoveRow(0);
  ASSERT_EQ(Regions(), "2* 3 ");
  ASSERT_TRUE(PressKey(host, 'Z', false, true));
  Tick();
  EXPECT_EQ(Regions(), "1 2* 3 ");
  EXPECT_FALSE(UndoShown());
}

TEST_P(SetlistUndoTest, TheOfferEndsAfterTenSecondsOrWhenTheListChangesAgain) {
  RemoveRow(2);
  ASSERT_EQ(Regions(), "1 2* ");
  RunMs(9000, 500);
  EXPECT_TRUE(UndoShown());
  RunMs(1500, 500);
  EXPECT_FALSE(UndoShown());
  // Ctrl+Z with nothing to undo does nothing here, and it is not handed to the host's own undo.
  host.ClearCalls();
  ASSERT_TRUE(PressKey(host, 'Z', false, true));
  Tick();
  EXPECT_EQ(Regions(), "1 2* ");
  for (const standin::HostCall& call : host.CallsNamed("MainWindowShortcut"))
    EXPECT_NE(call.args, std::to_string('Z')) << "Ctrl+Z reached the host's shortcuts";

  RemoveRow(0);
  ASSERT_EQ(Regions(), "2* ");
  Click(Controls().addPauseButton);
  Tick();
  EXPECT_FALSE(UndoShown()) << "the list changed after the removal";
  ASSERT_TRUE(PressKey(host, 'Z', false, true));
  Tick();
  EXPECT_EQ(Regions(), "2* P ");
}

INSTANTIATE_TEST_SUITE_P(Dpi, SetlistUndoTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
