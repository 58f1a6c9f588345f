// A phone's command is performed when it arrives: the server's thread wakes the user-interface
// thread through the module's hidden window, whose procedure performs the line and sends the state
// it made, with no timer tick. Inside a tick or another callback of the host it waits for the tick.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "module/callbacks.h"
#include "module/module_state.h"
#include "module/timer.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "ui/win32/window_fixture.h"

namespace {

class CommandsOnArrival : public HostFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sockets.ok);
    ASSERT_TRUE(LoadModule());
    Tick();
    phone.emplace(TheRemoteServer()->Port());
    ASSERT_TRUE(phone->connected());
    ASSERT_TRUE(phone->ReadLine().has_value());  // welcome
    ASSERT_TRUE(peer::WaitFor([] { return TheRemoteServer()->ClientCount() == 1; }));
    AdvanceMs(60);
    Tick();
    ASSERT_TRUE(phone->ReadLine().has_value());  // the first state
  }
  void TearDown() override { phone.reset(); }

  // Runs the thread's message loop, as the host does between its callbacks, until `done`.
  bool PumpUntil(bool (*done)()) {
    return peer::WaitFor([done] {
      Pump();
      return done();
    });
  }

  peer::SocketLibrary sockets;
  std::optional<peer::TcpPeer> phone;
};

TEST_F(CommandsOnArrival, APhonesLineIsPerformedAndItsStateSentWithoutATick) {
  ASSERT_TRUE(TheInterface().showTimeSigBpm);
  ASSERT_TRUE(phone->Send("{\"cmd\":\"OPTIONS_TIME_SIG_BPM\",\"enabled\":false}\n"));
  ASSERT_TRUE(PumpUntil([] { return !TheInterface().showTimeSigBpm; }));
  const std::optional<std::string> line = phone->ReadLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(line->find("\"showTimeSignatureAndBpm\":false,"), std::string::npos);
}

TEST_F(CommandsOnArrival, InsideACallbackTheLineWaitsForTheTick) {
  ASSERT_TRUE(phone->Send("{\"cmd\":\"OPTIONS_TIME_SIG_BPM\",\"enabled\":false}\n"));
  {
    InCallback hook(LoadedModule()->callbacks);  // as if an action of the host ran a message loop of its own
    for (int i = 0; i < 20 && TheInterface().showTimeSigBpm; ++i) {
      Pump();
      Sleep(5);
      PerformArrivedCommands();
    }
    EXPECT_TRUE(TheInterface().showTimeSigBpm);
  }
  ASSERT_TRUE(peer::WaitFor([this] {
    Tick();
    return !TheInterface().showTimeSigBpm;
  }));
}

}  // namespace
