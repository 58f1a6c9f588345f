#include "remote/server.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "remote/server_fixture.h"

namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> segments;
  std::vector<std::string> queued;
};

TEST_F(RemoteServerTest, QueuesEachCompleteLineOnceWithoutItsLineEnd) {
  const LineCase cases[] = {
      {"two lines in one segment", {"{\"a\":1}\n{\"b\":2}\n"}, {"{\"a\":1}", "{\"b\":2}"}},
      {"a line split over segments", {"{\"SPL", "I", "T\":0}\n"}, {"{\"SPLIT\":0}"}},
      {"carriage return and line feed", {"{}\r\n"}, {"{}"}},
      {"empty lines and a lone carriage return", {"\n\r\n\n"}, {}},
      {"two carriage returns keep one", {"{}\r\r\n"}, {"{}\r"}},
      {"a carriage return inside a line", {"{\"a\":\r1}\n"}, {"{\"a\":\r1}"}},
      {"blank lines before the first command", {" \t\n\n{}\n"}, {"{}"}},
      {"only JSON objects are performed",
       {"{}\nLIVE_STOP\n[\"cmd\"]\n\"cmd\"\n{\"cmd\":\"A\"} {}\n{\"cmd\":\"A\"\n{\"cmd\":1}\n"},
       {"{}", "{\"cmd\":1}"}},
  };
  // Lines from a second phone, sent one after another once the one before was handled, each come in
  // a later read pass; three of them prove the segment sent before has been read, on its own.
  std::unique_ptr<peer::TcpPeer> sync = Connect();
  const auto settle = [&] {
    for (int pass = 0; pass < 3; ++pass) {
      if (!sync->Send(Line("SYNC") + "\n")) return false;
      if (!peer::WaitFor([&] {
            server.PumpCommands();
            return std::find(handled.begin(), handled.end(), Line("SYNC")) != handled.end();
          }))
        return false;
      handled.erase(std::remove(handled.begin(), handled.end(), Line("SYNC")), handled.end());
    }
    return true;
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    handled.clear();
    std::unique_ptr<peer::TcpPeer> phone = Connect();
    for (const std::string& segment : c.segments) {
      ASSERT_TRUE(phone->Send(segment));
      ASSERT_TRUE(settle());
    }
    EXPECT_EQ(handled, c.queued);
    phone.reset();
    ASSERT_TRUE(WaitForClients(1));
  }
}

TEST_F(RemoteServerTest, LinesFromSeveralClientsAreQueuedInTheOrderReceived) {
  std::unique_ptr<peer::TcpPeer> first = Connect();
  std::unique_ptr<peer::TcpPeer> second = Connect();
  ASSERT_TRUE(first->Send(Line("one") + "\n"));
  ASSERT_TRUE(PumpUntil(Line("one")));
  ASSERT_TRUE(second->Send(Line("two") + "\n"));
  ASSERT_TRUE(PumpUntil(Line("two")));
  ASSERT_TRUE(first->Send(Line("three") + "\n"));
  ASSERT_TRUE(PumpUntil(Line("three")));
  EXPECT_EQ(handled, (std::vector<std::string>{Line("one"), Line("two"), Line("three")}));
}

TEST_F(RemoteServerTest, AClientThatClosesIsRemovedAndOthersAreUnaffected) {
  std::unique_ptr<peer::TcpPeer> stays = Connect();
  std::unique_ptr<peer::TcpPeer> leaves = Connect();
  leaves->Close();
  // A line sent after the close is read in the same pass or a later one than the close.
  ASSERT_TRUE(stays->Send(Line("MARK") + "\n"));
  ASSERT_TRUE(PumpUntil(Line("MARK")));
  ASSERT_TRUE(WaitForClients(1));

  // A peer that connects and closes at once, without reading anything.
  {
    peer::TcpPeer hasty(server.Port());
    ASSERT_TRUE(hasty.connected());
  }
  ASSERT_TRUE(stays->Send(Line("MARK2") + "\n"));
  ASSERT_TRUE(PumpUntil(Line("MARK2")));
  ASSERT_TRUE(WaitForClients(1));

  server.SetStateProvider([] { return std::string("S1"); });
  Broadcast();
  EXPECT_EQ(stays->ReadLine(), "S1");
}

TEST_F(RemoteServerTest, StartTwiceKeepsTheServerAndStopTwiceDoesNothingMore) {
  const std::uint16_t port = server.Port();
  EXPECT_TRUE(server.Start());
  EXPECT_EQ(server.Port(), port);
  std::unique_ptr<peer::TcpPeer> phone = Connect();

  server.Stop();
  EXPECT_EQ(server.Port(), 0);
  EXPECT_EQ(server.ClientCount(), 0u);
  EXPECT_TRUE(phone->WaitClosed());
  server.Stop();
  server.PumpCommands();
  server.BroadcastState();

  // Both threads were joined: a new Start runs new ones.
  ASSERT_TRUE(server.Start());
  std::unique_ptr<peer::TcpPeer> again = Connect();
  ASSERT_TRUE(again->Send(Line("hello") + "\n"));
  EXPECT_TRUE(PumpUntil(Line("hello")));
}

TEST_F(RemoteServerTest, StopReturnsPromptlyWithClientsConnectedAndClosesThem) {
  std::unique_ptr<peer::TcpPeer> first = Connect();
  std::unique_ptr<peer::TcpPeer> second = Connect();
  const peer::Clock::time_point before = peer::Clock::now();
  server.Stop();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(peer::Clock::now() - before);
  EXPECT_LT(took.count(), 500);
  EXPECT_TRUE(first->WaitClosed());
  EXPECT_TRUE(second->WaitClosed());
}

TEST_F(RemoteServerTest, WithoutAStateProviderClientsGetTheWelcomeOnly) {
  std::unique_ptr<peer::TcpPeer> phone = Connect();
  for (int i = 0; i < 3; ++i) Broadcast();
  // The first line after the welcome is the first state ever built.
  server.SetStateProvider([] { return std::string("FIRST"); });
  Broadcast();
  EXPECT_EQ(phone->ReadLine(), "FIRST");
}

TEST_F(RemoteServerTest, BuildsAtMostEvery50MsAndSendsAnUnchangedStateOnce) {
  std::unique_ptr<peer::TcpPeer> phone = Connect();
  int builds = 0;
  std::string state = "S1";
  server.SetStateProvider([&] {
    ++builds;
    return state;
  });
  server.BroadcastState();
  EXPECT_EQ(builds, 1);
  clock.AdvanceMs(30);
  server.BroadcastState();
  EXPECT_EQ(builds, 1);
  clock.AdvanceMs(19);
  server.BroadcastState();
  EXPECT_EQ(builds, 1);
  clock.AdvanceMs(1);
  server.BroadcastState();
  EXPECT_EQ(builds, 2);
  Broadcast();
  EXPECT_EQ(builds, 3);
  state = "S2";
  Broadcast();
  EXPECT_EQ(phone->ReadLine(), "S1");
  EXPECT_EQ(phone->ReadLine(), "S2");

  // An empty text sends nothing and is not remembered as sent.
  state = "";
  Broadcast();
  state = "S2";
  Broadcast();
  state = "S3";
  Broadcast();
  EXPECT_EQ(phone->ReadLine(), "S3");
}

TEST_F(RemoteServerTest, ANewClientGetsWelcomeThenOneStateLineThenOnlyChanges) {
  std::string state = "S1";
  server.SetStateProvider([&] { return state; });
  std::unique_ptr<peer::TcpPeer> early = Connect();
  Broadcast();
  Broadcast();
  std::unique_ptr<peer::TcpPeer> late = Connect();
  Broadcast();
  Broadcast();
  state = "S2";
  Broadcast();
  Broadcast();
  for (peer::TcpPeer* phone : {early.get(), late.get()}) {
    EXPECT_EQ(phone->ReadLine(), "S1");
    EXPECT_EQ(phone->ReadLine(), "S2");
  }
  state = "S3";
  Broadcast();
  EXPECT_EQ(early->ReadLine(), "S3");
  EXPECT_EQ(late->ReadLine(), "S3");
}

TEST_F(RemoteServerTest, APeerSendingWithoutLineFeedIsDroppedWhileOthersKeepReceiving) {
  server.SetStateProvider([] { return std::string("S1"); });
  std::unique_ptr<peer::TcpPeer> phone = Connect();
  std::unique_ptr<peer::TcpPeer> flooder = Connect();
  ASSERT_TRUE(flooder->Send("{\"cmd\":\"PING\"}\n"));
  ASSERT_TRUE(PumpUntil("{\"cmd\":\"PING\"}"));
  // The server closes the connection part-way, so the send may fail; either way is fine.
  flooder->Send(std::string(1024 * 1024, 'x'));
  ASSERT_TRUE(WaitForClients(1));
  EXPECT_TRUE(flooder->WaitClosed());
  Broadcast();
  EXPECT_EQ(phone->ReadLine(), "S1");
  ASSERT_TRUE(phone->Send(Line("still heard") + "\n"));
  EXPECT_TRUE(PumpUntil(Line("still heard")));
}

// One phone's flood, as many lines as the whole queue holds, must not get the others dropped: the
// flooder is dropped once its own share is full, and the others are still heard.
TEST_F(RemoteServerTest, AClientWhoseLinesWouldOverflowItsShareIsDroppedAndOthersAreStillHeard) {
  std::unique_ptr<peer::TcpPeer> phone = Connect();
  std::unique_ptr<peer::TcpPeer> chatty = Connect();
  const std::size_t share = RemoteServer::kMaxQueuedPerClient;
  std::string lines;
  for (std::size_t i = 0; i < RemoteServer::kMaxQueuedCommands; ++i)
    lines += Line("L" + std::to_string(i)) + "\n";
  chatty->Send(lines);
  ASSERT_TRUE(WaitForClients(1));
  EXPECT_TRUE(chatty->WaitClosed());
  ASSERT_TRUE(phone->Send(Line("next") + "\n"));
  ASSERT_TRUE(PumpUntil(Line("next")));
  ASSERT_EQ(handled.size(), share + 1);
  EXPECT_EQ(handled.front(), Line("L0"));
  EXPECT_EQ(handled[share - 1], Line("L" + std::to_string(share - 1)));
  EXPECT_EQ(server.ClientCount(), 1u);
}

// Commands that take long must not hold up the timer tick: a pump stops once its time is used up,
// and the next one goes on where it stopped.
TEST_F(RemoteServerTest, APumpStopsAfterItsTimeBudgetAndTheNextGoesOnInOrder) {
  std::vector<std::size_t> perPump;
  server.SetCommandHandler([this](const std::string& line) {
    handled.push_back(line);
    clock.AdvanceMs(10);  // a slow command; the budget is 15 ms
  });
  std::unique_ptr<peer::TcpPeer> phone = Connect();
  ASSERT_TRUE(phone->Send(Line("1") + "\n" + Line("2") + "\n" + Line("3") + "\n" + Line("4") + "\n" +
                          Line("5") + "\n"));  // one segment: queued together
  ASSERT_TRUE(peer::WaitFor([&] {
    const std::size_t before = handled.size();
    server.PumpCommands();
    if (handled.size() > before) perPump.push_back(handled.size() - before);
    return handled.size() == 5;
  }));
  EXPECT_EQ(perPump, (std::vector<std::size_t>{2, 2, 1}));
  EXPECT_EQ(handled, (std::vector<std::string>{Line("1"), Line("2"), Line("3"), Line("4"), Line("5")}));
}

// A phone that stops reading must not hold up the others, nobody may receive part of a line, and the
// stalled phone costs at most the line being sent plus the newest state until it is dropped.
TEST_F(RemoteServerTest, APeerThatStopsReadingCostsTwoLinesAndIsDroppedAfterTenSeconds) {
  const std::size_t stateSize = 256 * 1024;
  int sequence = -1;
  server.SetStateProvider([&] {
    ++sequence;
    std::string text = "N" + std::to_string(sequence) + ";";
    text.resize(stateSize, 'x');
    return text;
  });
  std::unique_ptr<peer::TcpPeer> reader = Connect(4096);
  std::unique_ptr<peer::TcpPeer> stalled = Connect(4096);

  std::atomic<int> lastSeen{-1};
  std::atomic<bool> wellFormed{true};
  std::atomic<bool> done{false};
  std::thread reading([&] {
    while (!done) {
      const std::optional<std::string> line = reader->ReadLine(50);
      if (!line) continue;
      const std::size_t separator = line->find(';');
      const bool complete =
          line->size() == stateSize && line->front() == 'N' && separator != std::string::npos;
      if (!complete || std::stoi(line->substr(1, separator - 1)) != lastSeen + 1) wellFormed = false;
      lastSeen = lastSeen + 1;
    }
  });
  // Each round sends one new state, then lets BroadcastState hand out what the reader is still owed;
  // the manual clock moves 50 ms a round, 4 s in all: not yet long enough to give the stalled one up.
  const auto deliveredTo = [&](int expected) {
    return peer::WaitFor([&] {
      server.BroadcastState();
      return lastSeen >= expected;
    });
  };
  std::size_t mostOwed = 0;
  for (int round = 0; round < 80; ++round) {
    Broadcast();
    ASSERT_TRUE(deliveredTo(sequence)) << "round " << round;
    mostOwed = std::max(mostOwed, server.OwedBytes());
  }
  EXPECT_EQ(server.ClientCount(), 2u);
  EXPECT_GT(mostOwed, 0u);
  EXPECT_LE(mostOwed, 2 * (stateSize + 1));

  clock.AdvanceMs(10000);
  Broadcast();
  EXPECT_TRUE(deliveredTo(sequence));
  EXPECT_EQ(server.ClientCount(), 1u);
  done = true;
  reading.join();
  EXPECT_TRUE(wellFormed);
  EXPECT_EQ(lastSeen, sequence);
  EXPECT_TRUE(stalled->WaitClosed());
}

// 127.0.0.2, 127.0.0.3 ...: phones of their own on the network.
std::uint32_t PhoneAddress(std::size_t phone) {
  return platform::kLoopbackAddress + 1 + static_cast<std::uint32_t>(phone);
}

TEST_F(RemoteServerTest, AtMost256PhonesAtOnceAndTheNextIsClosedOnAccept) {
  std::vector<std::unique_ptr<peer::TcpPeer>> phones;
  for (std::size_t i = 0; i < RemoteServer::kMaxClients; ++i) {
    phones.push_back(std::make_unique<peer::TcpPeer>(server.Port(), 0, PhoneAddress(i % 16)));
    ASSERT_TRUE(phones.back()->connected());
  }
  ASSERT_TRUE(WaitForClients(static_cast<unsigned>(RemoteServer::kMaxClients)));
  peer::TcpPeer refused(server.Port());
  EXPECT_TRUE(refused.WaitClosed());
  EXPECT_FALSE(refused.ReadLine(0).has_value());  // not even a welcome
  EXPECT_EQ(server.ClientCount(), RemoteServer::kMaxClients);

  phones.front().reset();
  ASSERT_TRUE(WaitForClients(static_cast<unsigned>(RemoteServer::kMaxClients - 1)));
  std::unique_ptr<peer::TcpPeer> next = Connect();  // a place freed is taken again
  EXPECT_EQ(server.ClientCount(), RemoteServer::kMaxClients);
}

TEST_F(RemoteServerTest, OneAddressHasAtMost32ConnectionsAndTheOthersStillGetIn) {
  std::vector<std::unique_ptr<peer::TcpPeer>> hogs;
  for (std::size_t i = 0; i < RemoteServer::kMaxClientsPerAddress; ++i)
    hogs.push_back(Connect(0, PhoneAddress(0)));
  peer::TcpPeer refused(server.Port(), 0, PhoneAddress(0));
  EXPECT_TRUE(refused.WaitClosed());
  EXPECT_FALSE(refused.ReadLine(0).has_value());  // not even a welcome
  std::unique_ptr<peer::TcpPeer> phone = Connect(0, PhoneAddress(1));
  ASSERT_TRUE(phone->Send(Line("heard") + "\n"));
  EXPECT_TRUE(PumpUntil(Line("heard")));
  // A connection of that address that ends gives its place back.
  hogs.front().reset();
  ASSERT_TRUE(WaitForClients(static_cast<unsigned>(RemoteServer::kMaxClientsPerAddress)));
  hogs.front() = Connect(0, PhoneAddress(0));
}

// Peers that are no phones: each is cut off without anything it sent being performed, and a phone
// beside it is still heard, in order.
TEST_F(RemoteServerTest, PeersThatAreNoPhonesAreCutOffAndNothingOfThemIsPerformed) {
  const std::string stop = "{\"cmd\":\"LIVE_STOP\"}\n{\"cmd\":\"LIVE_END_SHOW\"}\n";
  std::string blankFlood;
  for (std::size_t i = 0; i <= RemoteServer::kMaxQueuedPerClient; ++i)
    blankFlood += i % 2 == 0 ? "\n" : " \r\n";
  std::string strayFlood;
  for (std::size_t i = 0; i <= RemoteServer::kMaxQueuedPerClient; ++i) strayFlood += "not a command\n";
  struct Hostile {
    const char* name;
    std::string bytes;
  };
  const Hostile peers[] = {
      {"a web page's cross-site POST of commands",
       "POST / HTTP/1.1\r\nHost: 192.168.1.20:40000\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(stop.size()) + "\r\nOrigin: http://evil.example\r\n\r\n" + stop},
      {"a request line alone", "GET / HTTP/1.1\r\n"},
      {"a first line that only holds a command", "x {\"cmd\":\"LIVE_STOP\"}\n" + stop},
      {"a first line that is an array", "[{\"cmd\":\"LIVE_STOP\"}]\n" + stop},
      {"empty and blank lines without end", "{}\n" + blankFlood},
      {"lines that are no commands without end", "{}\n" + strayFlood},
  };
  std::unique_ptr<peer::TcpPeer> phone = Connect();
  int round = 0;
  for (const Hostile& hostile : peers) {
    SCOPED_TRACE(hostile.name);
    handled.clear();
    std::unique_ptr<peer::TcpPeer> intruder = Connect();
    intruder->Send(hostile.bytes);  // the server may close before it has all
    EXPECT_TRUE(intruder->WaitClosed());
    ASSERT_TRUE(WaitForClients(1));
    const std::string mark = Line("still heard " + std::to_string(++round));
    ASSERT_TRUE(phone->Send(mark + "\n"));
    ASSERT_TRUE(PumpUntil(mark));
    for (const std::string& line : handled) EXPECT_TRUE(line == "{}" || line == mark) << line;
  }
}

// However a peer floods, Stop ends the server's threads at once: a pass never reads one client for
// longer than its share.
TEST_F(RemoteServerTest, StopReturnsPromptlyWhilePeersFloodIt) {
  std::atomic<bool> flooding{true};
  std::vector<std::thread> flooders;
  for (const std::string& chunk : {std::string(64 * 1024, '\n'), std::string(64 * 1024, ' '), [] {
                                     std::string lines;
                                     while (lines.size() < 64 * 1024) lines += "{\"cmd\":\"PING\"}\n";
                                     return lines;
                                   }()}) {
    flooders.emplace_back([this, chunk, &flooding] {
      while (flooding) {
        peer::TcpPeer flooder(server.Port());
        while (flooding && flooder.Send(chunk)) {
        }
      }
    });
  }
  // Give the floods time to be under way (not needed for correctness: any moment will do).
  ASSERT_TRUE(peer::WaitFor([&] { return server.ClientCount() >= 1; }));
  const peer::Clock::time_point before = peer::Clock::now();
  server.Stop();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(peer::Clock::now() - before);
  flooding = false;
  for (std::thread& flooder : flooders) flooder.join();
  // 100 ms on a quiet machine; generous for a loaded one.
  EXPECT_LT(took.count(), 1000);
}

TEST(RemoteServerInstance, AServerHasAStableInstanceIdAndNoClients) {
  const RemoteServer server;
  const std::string id = server.InstanceId();
  ASSERT_EQ(id.size(), 16u);
  for (const char c : id)
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << id;
  EXPECT_EQ(server.InstanceId(), id);
  EXPECT_EQ(server.ClientCount(), 0u);
  EXPECT_EQ(server.Port(), 0);

  RemoteServer other;
  EXPECT_NE(other.InstanceId(), id);
  other.SetDiscoveryPort(0);
  other.SetPagePorts({0, 0});
  const std::string before = other.InstanceId();
  ASSERT_TRUE(other.Start());
  other.Stop();
  EXPECT_EQ(other.InstanceId(), before);
}

TEST(RemoteServerInstance, StartFailsAsAWholeWhenTheDiscoveryPortIsTaken) {
  peer::SocketLibrary sockets;
  const platform::SocketHandle blocker = platform::OpenUdpSocket();
  platform::Ipv4Endpoint taken{platform::kAnyAddress, 0};
  ASSERT_TRUE(platform::BindSocket(blocker, taken));
  ASSERT_TRUE(platform::LocalEndpoint(blocker, &taken));

  RemoteServer server;
  server.SetDiscoveryPort(taken.port);
  EXPECT_FALSE(server.Start());
  EXPECT_EQ(server.Port(), 0);
  server.Stop();
  platform::CloseSocket(blocker);
  EXPECT_TRUE(server.Start());
  EXPECT_EQ(server.BoundDiscoveryPort(), taken.port);
}

// The host keeps the socket library up for itself. A server that starts and stops, also one whose start
// fails, leaves the host's hold as it was; and while a server runs, its own hold keeps the library up
// when every other holder lets go.
TEST(RemoteServerInstance, TheServerHoldsTheSocketLibraryOfItsOwnFromStartToStop) {
  std::optional<platform::SocketLibrary> host;
  host.emplace();
  ASSERT_TRUE(host->Started());
  RemoteServer server;
  server.SetPagePorts({0, 0});
  {
    const platform::SocketHandle blocker = platform::OpenUdpSocket();
    platform::Ipv4Endpoint udp{platform::kAnyAddress, 0};
    ASSERT_TRUE(platform::BindSocket(blocker, udp));
    ASSERT_TRUE(platform::LocalEndpoint(blocker, &udp));
    server.SetDiscoveryPort(udp.port);
    EXPECT_FALSE(server.Start());
    platform::CloseSocket(blocker);
  }
  server.SetDiscoveryPort(0);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(server.Start());
    server.Stop();
  }
  {
    const peer::HeldPort listener;
    EXPECT_NE(listener.port, 0) << "the host's sockets stopped working";
  }

  ASSERT_TRUE(server.Start());
  host.reset();
  {
    const platform::SocketLibrary passing;  // another user that comes and goes
  }
  peer::TcpPeer phone(server.Port());
  ASSERT_TRUE(phone.connected());
  const std::optional<std::string> welcome = phone.ReadLine();
  ASSERT_TRUE(welcome.has_value());
  EXPECT_NE(welcome->find("\"WELCOME\""), std::string::npos) << *welcome;
  server.Stop();
}

}  // namespace
