// The phone page's SETUP view and the window's setup page make the same edits: the page sends the
// commands below for its buttons, the window's controls are clicked as a hand clicks them, and the
// setlist stored in the project afterwards is the same.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/app_access.h"
#include "app/page_transitions.h"
#include "remote/commands.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/setlist_text.h"
#include "ui/win32/mouse.h"
#include "ui/win32/window_fixture.h"

namespace {

constexpr int kSetupRowHeight = 48;
// From the row's right edge: "×" covers R-41 .. R-8, "↓" R-79 .. R-46.
constexpr int kRemove = 24;
constexpr int kDown = 62;

class SetupPageAndPhone : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    for (int i = 1; i <= 4; ++i) host.Project().AddRegion(i, "Song " + std::to_string(i), 60.0 * i, 60.0 * i + 50);
    Begin();
  }
  // The setlist "1 2 3" on the setup page, as if just loaded.
  void Begin() {
    TheShow().setlist = SetlistFrom("1 2 3");
    EnterSetupPage(TheApp());
    RedrawFromState();
    BringWindowToTop();
  }
  // Every stored key of the setlist, in order.
  std::vector<std::string> Stored() {
    std::vector<std::string> values;
    const auto value = [&](const std::string& key) {
      const std::optional<std::string> v = host.Project().ExtStateValue("Gigbolt", key);
      values.push_back(key + "=" + (v ? *v : "(none)"));
      return v;
    };
    const std::optional<std::string> count = value("Setlist.Count");
    const int n = count ? std::stoi(*count) : 0;
    for (int i = 0; i < n; ++i)
      for (const char* field : {"RegionID", "Type", "AutoStart"})
        value("Setlist.Item." + std::to_string(i) + "." + field);
    return values;
  }
  void ClickRowButton(int row, int fromRight) {
    HWND list = Controls().setupSetlistList;
    RECT client{};
    GetClientRect(list, &client);
    ClickAt(list, client.right - fromRight, row * kSetupRowHeight + kSetupRowHeight / 2);
    RedrawFromState();
  }
};

TEST_F(SetupPageAndPhone, TheSameEditsStoreTheSameSetlist) {
  ClickRowButton(0, kDown);
  ClickOn(Controls().addPauseButton);
  RedrawFromState();
  ASSERT_EQ(SendMessageW(Controls().regionCombo, CB_SETCURSEL, 0, 0), 0) << "region 4 is the one left to add";
  ClickOn(Controls().addSongButton);
  RedrawFromState();
  ClickRowButton(2, kRemove);
  ASSERT_EQ(TheShow().setlist.items.size(), 4u);
  const std::vector<std::string> fromWindow = Stored();

  Begin();
  for (const char* line : {R"({"cmd":"SETUP_MOVE_DOWN","index":0})", R"({"cmd":"SETUP_ADD_PAUSE"})",
                           R"({"cmd":"SETUP_ADD_REGION","regionId":4})", R"({"cmd":"SETUP_REMOVE","index":2})"})
    HandleRemoteCommand(line);
  EXPECT_EQ(Stored(), fromWindow);
  EXPECT_EQ(fromWindow, (std::vector<std::string>{
                            "Setlist.Count=4", "Setlist.Item.0.RegionID=2", "Setlist.Item.0.Type=SONG",
                            "Setlist.Item.0.AutoStart=0", "Setlist.Item.1.RegionID=1", "Setlist.Item.1.Type=SONG",
                            "Setlist.Item.1.AutoStart=0", "Setlist.Item.2.RegionID=-1", "Setlist.Item.2.Type=PAUSE",
                            "Setlist.Item.2.AutoStart=0", "Setlist.Item.3.RegionID=4", "Setlist.Item.3.Type=SONG",
                            "Setlist.Item.3.AutoStart=0"}));
}

}  // namespace
