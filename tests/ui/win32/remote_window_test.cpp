// The phones' auto-start commands reach the window's controls, and only with values in range.
#include <gtest/gtest.h>

#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "remote/commands.h"
#include "ui/win32/window_fixture.h"

namespace {

class RemoteWindow : public WindowFixture {};

TEST_F(RemoteWindow, AutoStartTimeOnlyInRangeAndShowSwitch) {
  EnterSetupPage();
  RedrawFromState();
  HandleRemoteCommand(R"({"cmd":"SETUP_AUTOSTART_TIME","hour":20,"minute":45})");
  RedrawFromState();
  EXPECT_EQ(TheInterface().autoStartHour, 20);
  EXPECT_EQ(TheInterface().autoStartMinute, 45);
  EXPECT_EQ(ComboSelection(g_controls.hourCombo), 20);
  EXPECT_EQ(ComboSelection(g_controls.minuteCombo), 45);
  for (const char* line : {R"({"cmd":"SETUP_AUTOSTART_TIME","hour":24,"minute":0})",
                           R"({"cmd":"SETUP_AUTOSTART_TIME","hour":10,"minute":60})",
                           R"({"cmd":"SETUP_AUTOSTART_TIME","hour":-1,"minute":0})",
                           R"({"cmd":"SETUP_AUTOSTART_TIME","minute":5})"}) {
    HandleRemoteCommand(line);
    RedrawFromState();
    EXPECT_EQ(TheInterface().autoStartHour, 20) << line;
    EXPECT_EQ(TheInterface().autoStartMinute, 45) << line;
  }
  HandleRemoteCommand(R"({"cmd":"SETUP_AUTOSTART_SHOW","enabled":true})");
  RedrawFromState();
  EXPECT_TRUE(TheInterface().autoStartEnabled);
  EXPECT_EQ(SendMessageW(g_controls.autoStartCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(g_controls.hourCombo));
}

}  // namespace
