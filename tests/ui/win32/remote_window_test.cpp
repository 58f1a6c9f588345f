// The phones' auto-start commands reach the window's controls, and only with values in range; what
// the window does reaches the phones in the next tick.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/page_transitions.h"
#include "remote/commands.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "remote/state_message.h"
#include "ui/win32/window_fixture.h"

namespace {

// Two tests drive the real window from opposite ends. One hands JSON lines straight to
// HandleRemoteCommand, without a socket, and after RedrawFromState compares the interface state
// with the combos and the check box. The other connects a TCP peer to the running server, swaps in
// a state provider that counts its calls, and follows a click through Tick to the line the peer
// reads.
class RemoteWindow : public WindowFixture {};

TEST_F(RemoteWindow, AutoStartTimeOnlyInRangeAndShowSwitch) {
  EnterSetupPage(TheApp());
  RedrawFromState();
  HandleRemoteCommand(R"({"cmd":"SETUP_AUTOSTART_TIME","hour":20,"minute":45})");
  RedrawFromState();
  EXPECT_EQ(TheInterface().autoStartHour, 20);
  EXPECT_EQ(TheInterface().autoStartMinute, 45);
  EXPECT_EQ(ComboSelection(Controls().hourCombo), 20);
  EXPECT_EQ(ComboSelection(Controls().minuteCombo), 45);
  // 24, 60 and -1 lie just outside the ranges, and the last line has no hour. A good field beside
  // a bad one (hour 10, minute 5) must not be taken on its own: 20:45 stays whole.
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
  EXPECT_EQ(SendMessageW(Controls().autoStartCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(Controls().hourCombo));
}

// A click is performed between ticks; the next tick sends its state, however soon after the last line.
TEST_F(RemoteWindow, AWindowActionsStateLeavesInTheNextTick) {
  peer::SocketLibrary sockets;
  ASSERT_TRUE(sockets.ok);
  int builds = 0;
  TheRemoteServer()->SetStateProvider([&builds] {
    ++builds;
    return BuildStateMessage();
  });
  peer::TcpPeer phone(TheRemoteServer()->Port());
  ASSERT_TRUE(phone.ReadLine().has_value());  // welcome
  ASSERT_TRUE(peer::WaitFor([] { return TheRemoteServer()->ClientCount() == 1; }));
  AdvanceMs(60);
  Tick();
  ASSERT_TRUE(phone.ReadLine().has_value());
  EnterOptionsPage(TheApp());
  AdvanceMs(10);
  Tick();
  // Taken after the tick that follows the page change, so the one build expected below belongs to
  // the click.
  const int before = builds;

  // BM_SETCHECK does not notify the parent window, so the option itself changes only with the
  // click that follows.
  SendMessageW(Controls().timeSigBpmCheck, BM_SETCHECK, BST_UNCHECKED, 0);
  Click(Controls().timeSigBpmCheck);
  ASSERT_FALSE(TheInterface().showTimeSigBpm);
  Tick();
  EXPECT_EQ(builds, before + 1);
  const std::optional<std::string> line = phone.ReadLine();
  TheRemoteServer()->SetStateProvider(BuildStateMessage);
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(line->find("\"showTimeSignatureAndBpm\":false,"), std::string::npos);
}

}  // namespace
