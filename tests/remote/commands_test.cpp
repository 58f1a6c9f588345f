// Every command a phone can send, through the same handler the server calls: what it changes, what
// it refuses, and the state the tick sends after it.
#include "remote/commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "practise/practise_engine.h"
#include "remote/remote_control.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "remote/state_message.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/snapshot.h"
#include "support/app_access.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"
#include "ui/window_hooks.h"

namespace {

// Three songs at 120 BPM in 4/4 (region 1 with two sections), three tracks, and the module's server
// running with a provider that counts how often the state is built.
class CommandsTest : public HostFixture {
 protected:
  // Fills the project before the module loads. The server is then stopped, given its test ports
  // and the counting provider, and started again, and one phone connects. Commands are mostly
  // handed to the handler directly, so the connection matters to the tests that broadcast or send
  // lines.
  void SetUp() override {
    // The module's server remembers its last build across tests; each test's clock starts past
    // every build an earlier one made, so the 50 ms limit never holds a broadcast back.
    static std::uint64_t s_clockBase = 1000;
    // The framework makes a new fixture for each test, so the base must be static to keep growing.
    // A step of 2 to the power 32 ms, about 49 days, is far more than the 60 ms a command adds.
    s_clockBase += 1ull << 32;
    clock.tickMs = s_clockBase;

    standin::FakeProject& p = host.Project();
    p.tempo.SetBase(120.0, 4, 4);
    p.AddRegion(1, "One", 0.0, 60.0);
    p.AddMarker(1, "Verse", 10.0);
    p.AddMarker(2, "Chorus", 20.0);
    p.AddRegion(2, "Two", 60.0, 120.0);
    p.AddRegion(3, "Three", 120.0, 200.0);
    p.AddTrack("Drums");
    p.AddTrack("Bass");
    p.AddTrack("Keys");
    ASSERT_TRUE(LoadModule());
    ConfigureOperations(TheApp());

    // The socket library has to be up before the server or a phone opens a connection.
    ASSERT_TRUE(sockets.ok);
    RemoteServer* server = TheRemoteServer();
    server->Stop();
    server->SetDiscoveryPort(0);
    server->SetPagePorts({0, 0});
    // The provider captures this fixture, so it must be replaced before the fixture is destroyed;
    // TearDown does that.
    server->SetStateProvider([this] {
      ++builds;
      return BuildStateMessage();
    });
    ASSERT_TRUE(server->Start());
    // Nothing is built for nobody: a phone listens.
    phone.emplace(server->Port());
    ASSERT_TRUE(phone->connected());
    // The server notices the connection some time after the phone has made it. Going on earlier
    // could broadcast while it still counts no client.
    ASSERT_TRUE(peer::WaitFor([server] { return server->ClientCount() == 1; }));
  }

  // Runs in the reverse order of SetUp: the phone closes, the server stops, and the provider that
  // points into this fixture goes before the module is unloaded.
  void TearDown() override {
    phone.reset();
    RemoteServer* server = TheRemoteServer();
    server->Stop();
    server->SetStateProvider(StateProvider());
    // The server object is reached through a global and is used again by later tests, so the port
    // changed in SetUp is put back.
    server->SetDiscoveryPort(DiscoveryPort);
    // A test may end with a song or a run still going; both are stopped while the module is still
    // loaded.
    if (TheShow().live.playing) StopEngine(TheShow());
    if (ThePractise().active) StopPractise(ThePractise());
    UnloadModule();
  }

  // Runs one command line, as the tick's pump does.
  void Run(const std::string& line) {
    // 60 ms exceeds the 50 ms limit between two builds of the state.
    clock.AdvanceMs(60);  // past the build limit
    HandleRemoteCommand(line);
  }

  // The text names regions by number, with P for a pause and * after a song whose auto-start is
  // on. The setlist is assigned in memory without any command, so what is found stored later comes
  // from the command under test.
  void UseSetlist(const std::string& text, int currentIndex = 0) {
    TheShow().setlist = SetlistFrom(text, currentIndex);
  }

  // Empty when the project stores nothing under the key, which is how the tests see that a refused
  // command wrote nothing.
  std::optional<std::string> Stored(const std::string& key) {
    return host.Project().ExtStateValue("Gigbolt", key);
  }

  peer::SocketLibrary sockets;
  // Optional because the port is known only after the server starts, and because TearDown closes
  // the phone before it stops the server.
  std::optional<peer::TcpPeer> phone;
  // Raised by the provider for the server's own builds. A test that calls BuildStateMessage
  // directly does not change it.
  int builds = 0;
};

TEST_F(CommandsTest, TheNameIsFoundAsPhonesWriteItAndArgumentsAreReadLoosely) {
  // The key cmd may have spaces around it and stand anywhere in the line, but its value must match
  // exactly, including case. A fraction is cut off: 2.7 becomes 2 and removes the pause, where
  // rounding to 3 would remove song 3. A number in quotes is not read as an index.
  const struct {
    const char* line;
    const char* setlist;  // from "1 2 P 3"
  } cases[] = {
      {R"({"cmd":"SETUP_REMOVE","index":1})", "1 P 3"},
      {R"({ "cmd" : "SETUP_REMOVE", "index": 1 })", "1 P 3"},
      {R"({"index":1,"cmd":"SETUP_REMOVE","sentBy":"phone","v":2})", "1 P 3"},
      {R"({"cmd":"SETUP_REMOVE","index":2.7})", "1 2 3"},
      {R"({"cmd":"SETUP_REMOVE","index":"1"})", "1 2 P 3"},
      {R"({"cmd":"SETUP_REMOVE"})", "1 2 P 3"},
      {R"({"cmd":"setup_remove","index":1})", "1 2 P 3"},
      {R"({"cmd":"SETUP_REMOVE ","index":1})", "1 2 P 3"},
      {R"({"cmd":"SETUP_REMOV","index":1})", "1 2 P 3"},
      {R"({"cmd":"SETUP_REMOVE\"","index":1})", "1 2 P 3"},
      {R"({"cmd":"","index":1})", "1 2 P 3"},
      {R"({"command":"SETUP_REMOVE","index":1})", "1 2 P 3"},
      {R"({"cmd":SETUP_REMOVE,"index":1})", "1 2 P 3"},
      {"", "1 2 P 3"},
      {"SETUP_REMOVE", "1 2 P 3"},
  };
  for (const auto& c : cases) {
    // An accepted line shortens the setlist, so each line starts from the same four entries.
    UseSetlist("1 2 P 3");
    Run(c.line);
    EXPECT_EQ(Describe(TheShow().setlist), c.setlist) << c.line;
  }
}

TEST_F(CommandsTest, PingChangesNothing) {
  UseSetlist("1 2");
  // The whole state text is compared, so a change in anything the phones are shown would count.
  const std::string before = BuildStateMessage();
  Run(R"({"cmd":"PING"})");
  EXPECT_EQ(BuildStateMessage(), before);
}

TEST_F(CommandsTest, PageCommands) {
  // The setlist is part of a row because MODE_LIVE depends on it: with songs it opens the live
  // page, with none the setup page.
  const struct {
    const char* line;
    const char* setlist;
    Page from;
    Page to;
  } cases[] = {
      {R"({"cmd":"MODE_MENU"})", "1", Page::ABOUT, Page::MODE_SELECT},
      {R"({"cmd":"OPEN_ABOUT"})", "1", Page::MODE_SELECT, Page::ABOUT},
      {R"({"cmd":"OPEN_OPTIONS"})", "1", Page::MODE_SELECT, Page::OPTIONS},
      {R"({"cmd":"EXIT_OPTIONS"})", "1", Page::OPTIONS, Page::MODE_SELECT},
      {R"({"cmd":"OPEN_LIVE_SETUP"})", "1", Page::LIVE, Page::SETLIST_SETUP},
      {R"({"cmd":"MODE_LIVE"})", "1 2", Page::MODE_SELECT, Page::LIVE},
      {R"({"cmd":"MODE_LIVE"})", "", Page::MODE_SELECT, Page::SETLIST_SETUP},
      {R"({"cmd":"MODE_PRACTISE"})", "1", Page::MODE_SELECT, Page::PRACTISE},
      {R"({"cmd":"MODE_SOUND_CHECK"})", "1", Page::MODE_SELECT, Page::SOUND_CHECK},
      {R"({"cmd":"EXIT_MODE"})", "1", Page::LIVE, Page::MODE_SELECT},
      {R"({"cmd":"CLOSE_PLUGIN"})", "1", Page::LIVE, Page::LIVE},
  };
  for (const auto& c : cases) {
    UseSetlist(c.setlist);
    // Sets the page directly, so a row does not depend on where the one before it ended.
    TheInterface().page = c.from;
    Run(c.line);
    EXPECT_EQ(TheInterface().page, c.to) << c.line;
  }
  // Entering practise picks the project's first song from its start to its end.
  EXPECT_EQ(TheInterface().practiseRegionId, 1);
}

TEST_F(CommandsTest, ExitModeIsRefusedDuringALiveShowAndEndsAFinishedOne) {
  UseSetlist("1 2");
  Run(R"({"cmd":"LIVE_START_SHOW"})");
  ASSERT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  // Stops the song but not the show, which is still LIVE. This is the state in which leaving must
  // be refused although nothing plays.
  Run(R"({"cmd":"LIVE_STOP"})");
  // Planted so that a reset of the show would show up as a lost entry.
  TheInterface().playedSet = {0};
  Run(R"({"cmd":"EXIT_MODE"})");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE) << "between songs a phone cannot reset the show";
  EXPECT_EQ(TheInterface().playedSet, PlayedSet{0});
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  // Once the show is finished the same EXIT_MODE is accepted: it sets the status back to PREPARED
  // and leaves for the mode page.
  Run(R"({"cmd":"LIVE_END_SHOW"})");
  Run(R"({"cmd":"EXIT_MODE"})");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);

  // With no show under way the command leaves the sound check page at once.
  TheInterface().page = Page::SOUND_CHECK;
  Run(R"({"cmd":"EXIT_MODE"})");
  EXPECT_EQ(TheInterface().page, Page::MODE_SELECT);
}

TEST_F(CommandsTest, DisplayOptionsFollowTheirValue) {
  // An option goes off for the value false. A missing value, or a text such as "no", leaves it on.
  const struct {
    const char* line;
    bool markers;
    bool timeSig;
  } cases[] = {
      {R"({"cmd":"OPTIONS_LIVE_MARKERS","enabled":false})", false, true},
      {R"({"cmd":"OPTIONS_LIVE_MARKERS"})", true, true},
      {R"({"cmd":"OPTIONS_LIVE_MARKERS","enabled":"no"})", true, true},
      {R"({"cmd":"OPTIONS_TIME_SIG_BPM","enabled": false})", true, false},
      {R"({"cmd":"OPTIONS_TIME_SIG_BPM"})", true, true},
  };
  for (const auto& c : cases) {
    // Both options are turned on again before each row. A row that switches one off then also
    // shows that the other is left alone.
    TheInterface().showMarkerNames = true;
    TheInterface().showTimeSigBpm = true;
    Run(c.line);
    EXPECT_EQ(TheInterface().showMarkerNames, c.markers) << c.line;
    EXPECT_EQ(TheInterface().showTimeSigBpm, c.timeSig) << c.line;
  }
  // Starting from off, the quoted "true" switches the option on just as the bare value does.
  TheInterface().showMarkerNames = false;
  Run(R"({"cmd":"OPTIONS_LIVE_MARKERS","enabled":"true"})");
  EXPECT_TRUE(TheInterface().showMarkerNames);
}

TEST_F(CommandsTest, LiveShowFromThePhone) {
  UseSetlist("1 2 P 3");
  Run(R"({"cmd":"LIVE_START_SHOW"})");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_EQ(TheInterface().page, Page::LIVE);

  // Stop: the engine stops and the page offers a replay.
  Run(R"({"cmd":"LIVE_STOP"})");
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
  // No tick runs between the command and these checks, so the command itself has to refresh both
  // the show's snapshot and the window's copy of it.
  EXPECT_FALSE(TheShow().snapshot.playing);
  EXPECT_FALSE(TheInterface().snapshot.playing);

  Run(R"({"cmd":"LIVE_REPLAY"})");
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_TRUE(TheShow().snapshot.playing);
  EXPECT_TRUE(TheInterface().snapshot.playing);
  // A replay starts the same song again instead of moving on: still region 1.
  EXPECT_EQ(TheShow().live.regionId, 1);
  // Needed before the next command, because LIVE_PLAY_NEXT is refused while a song plays.
  Run(R"({"cmd":"LIVE_STOP"})");

  Run(R"({"cmd":"LIVE_PLAY_NEXT"})");
  EXPECT_TRUE(TheShow().live.playing);
  // Index 1 holds region 2. Playing the next song moves the setlist's position as well as the
  // engine.
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  EXPECT_EQ(TheShow().live.regionId, 2);

  // Ending the show stops it and moves the window on to the finished page at the normal rate.
  host.SetPlayRate(0.8);
  // The chosen rate and the host's rate are both moved off one, so that the return of each can be
  // seen.
  TheInterface().practiseRate = 0.8;
  Run(R"({"cmd":"LIVE_END_SHOW"})");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheShow().snapshot.clock.status, ShowStatus::FINISHED);
  EXPECT_EQ(TheInterface().page, Page::FINISHED);
  EXPECT_EQ(TheInterface().practiseRate, 1.0);
  EXPECT_EQ(host.PlayRate(), 1.0);
}

// The show has not started, so there is nothing to finish: the status must stay PREPARED instead
// of becoming FINISHED.
TEST_F(CommandsTest, EndShowOutsideAShowOnlyOpensTheLivePage) {
  UseSetlist("1 2");
  TheInterface().page = Page::SETLIST_SETUP;
  Run(R"({"cmd":"LIVE_END_SHOW"})");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED);
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
}

TEST_F(CommandsTest, LiveSelectTakesOnlySongsThatCanBeSelected) {
  const struct {
    const char* what;
    const char* line;
    bool playing;
    // The position after the command. It starts at 0, and a refused row expects it to be 0 still.
    int current;
  } cases[] = {
      {"a song", R"({"cmd":"LIVE_SELECT","index":1})", false, 1},
      {"a pause", R"({"cmd":"LIVE_SELECT","index":2})", false, 2},
      {"beyond the setlist", R"({"cmd":"LIVE_SELECT","index":5})", false, 0},
      {"negative", R"({"cmd":"LIVE_SELECT","index":-1})", false, 0},
      {"a song whose region is gone", R"({"cmd":"LIVE_SELECT","index":3})", false, 0},
      {"no index", R"({"cmd":"LIVE_SELECT"})", false, 0},
      {"while a song plays", R"({"cmd":"LIVE_SELECT","index":1})", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The project has regions 1 to 3, so index 3, which names region 9, is an entry without a song
    // behind it. The four entries also put index 5 out of range.
    UseSetlist("1 2 P 9");
    if (c.playing) {
      ASSERT_TRUE(PlayCurrent(TheShow()));
    }
    // Comes after PlayCurrent, so that the host calls made by starting the song are not counted as
    // the command's.
    host.ClearCalls();
    Run(c.line);
    EXPECT_EQ(TheShow().setlist.currentIndex, c.current);
    EXPECT_EQ(TheShow().live.playing, c.playing);
    // No accepted row selects index 0, so a position other than 0 means the selection was taken.
    // The project is written to in those rows and in no other.
    const bool selected = c.current != 0;
    EXPECT_EQ(host.CallCount("SetProjExtState") > 0, selected);
    // Leaves nothing playing for whatever row follows, which would otherwise be refused for the
    // wrong reason.
    if (c.playing) StopEngine(TheShow());
  }
}

TEST_F(CommandsTest, LiveSelectDuringAShowChoosesThePlayButton) {
  UseSetlist("1 P 2");
  Run(R"({"cmd":"LIVE_START_SHOW"})");
  // The show goes on without a song playing, since a selection is refused while one plays.
  Run(R"({"cmd":"LIVE_STOP"})");
  Run(R"({"cmd":"LIVE_SELECT","index":1})");
  // The pause directly after the stopped song gives NEXT. The song beyond it gives SELECTED below,
  // even though it directly follows the entry just selected.
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::NEXT);
  Run(R"({"cmd":"LIVE_SELECT","index":2})");
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED);
  // Selecting a song puts the edit cursor at its start; region 2 begins at 60.0.
  EXPECT_EQ(host.EditCursor(), 60.0);
}

TEST_F(CommandsTest, RefusalsOfRemoteCommandsOpenNoMessage) {
  // The messages themselves are the window's (its tests see that none opens); here the refusals
  // change nothing.
  UseSetlist("1 2");
  Run(R"({"cmd":"LIVE_SELECT","index":7})");  // refused: no such entry
  host.Project().tempo.SetBase(0.0, 4, 4);
  // A region that exists is chosen, so that the missing tempo is what the refusal rests on.
  TheInterface().practiseRegionId = 1;
  Run(R"({"cmd":"PRACTISE_PLAY"})");  // refused: no tempo at the start
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_FALSE(ThePractise().active);
}

// Indexes in the starting text run from 0 to 3. Moving up needs an entry above, so 0 is refused,
// and moving down needs one below, so 3 is refused. Moving up index 3 swaps song 3 with the pause
// and gives "1 2 3 P". A region already in the list cannot be added again.
TEST_F(CommandsTest, SetlistEditsAreStoredAndOpenTheSetupPage) {
  const struct {
    const char* line;
    const char* setlist;  // from "1 2 P 3"; unchanged means refused
  } cases[] = {
      {R"({"cmd":"SETUP_ADD_REGION","regionId":4})", "1 2 P 3 4"},
      {R"({"cmd":"SETUP_ADD_REGION","regionId":99})", "1 2 P 3"},  // the project has no such region
      {R"({"cmd":"SETUP_ADD_REGION","regionId":2})", "1 2 P 3"},
      {R"({"cmd":"SETUP_ADD_REGION","regionId":0})", "1 2 P 3"},
      {R"({"cmd":"SETUP_ADD_REGION","regionId":5})", "1 2 P 3"},  // a marker's number, not a region's
      {R"({"cmd":"SETUP_ADD_REGION","regionId":-3})", "1 2 P 3"},
      {R"({"cmd":"SETUP_ADD_REGION"})", "1 2 P 3"},
      {R"({"cmd":"SETUP_ADD_PAUSE"})", "1 2 P 3 P"},
      {R"({"cmd":"SETUP_REMOVE","index":0})", "2 P 3"},
      {R"({"cmd":"SETUP_REMOVE","index":3})", "1 2 P"},
      {R"({"cmd":"SETUP_REMOVE","index":4})", "1 2 P 3"},
      {R"({"cmd":"SETUP_REMOVE","index":-1})", "1 2 P 3"},
      {R"({"cmd":"SETUP_MOVE_UP","index":1})", "2 1 P 3"},
      {R"({"cmd":"SETUP_MOVE_UP","index":3})", "1 2 3 P"},
      {R"({"cmd":"SETUP_MOVE_UP","index":0})", "1 2 P 3"},
      {R"({"cmd":"SETUP_MOVE_UP","index":4})", "1 2 P 3"},
      {R"({"cmd":"SETUP_MOVE_DOWN","index":0})", "2 1 P 3"},
      {R"({"cmd":"SETUP_MOVE_DOWN","index":2})", "1 2 3 P"},
      {R"({"cmd":"SETUP_MOVE_DOWN","index":3})", "1 2 P 3"},
      {R"({"cmd":"SETUP_MOVE_DOWN","index":-1})", "1 2 P 3"},
      {R"({"cmd":"SETUP_TOGGLE_AUTOSTART","index":0})", "1* 2 P 3"},
      {R"({"cmd":"SETUP_TOGGLE_AUTOSTART","index":1})", "1 2* P 3"},
      {R"({"cmd":"SETUP_TOGGLE_AUTOSTART","index":2})", "1 2 P 3"},  // a pause
      {R"({"cmd":"SETUP_TOGGLE_AUTOSTART","index":3})", "1 2 P 3"},  // follows a pause
      {R"({"cmd":"SETUP_TOGGLE_AUTOSTART","index":4})", "1 2 P 3"},
  };
  // Region 4 exists but is not in the setlist, so it can be added. The marker numbered 5 shows
  // that the number is looked up among regions alone.
  host.Project().AddRegion(4, "Four", 200.0, 260.0);
  host.Project().AddMarker(5, "Coda", 250.0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    UseSetlist("1 2 P 3");
    // Whatever is stored after the command must have been written by it, so storage and the dirty
    // flag are cleared for each row.
    host.Project().extState.clear();
    host.Project().dirty = false;
    // A page other than the setup page, so that opening the setup page can be told from staying
    // put.
    TheInterface().page = Page::LIVE;
    Run(c.line);
    EXPECT_EQ(Describe(TheShow().setlist), c.setlist);
    // An accepted edit changes the text, so a row that repeats the starting text is a refused one.
    // From this follow the page, the dirty flag and whether anything is stored.
    const bool edited = std::string(c.setlist) != "1 2 P 3";
    EXPECT_EQ(TheInterface().page, edited ? Page::SETLIST_SETUP : Page::LIVE);
    EXPECT_EQ(host.Project().dirty, edited);
    if (edited) {
      // Loaded back into a fresh Setlist, so the check covers writing and reading and not just the
      // copy in memory.
      Setlist stored;
      ASSERT_TRUE(LoadSetlist(stored));
      EXPECT_EQ(Describe(stored), c.setlist);
    } else {
      EXPECT_FALSE(Stored("Setlist.Count").has_value());
    }
  }
}

// Minutes become seconds: 5 gives 300 and is the lowest value taken, while 4 is refused and leaves
// 2700. A number in quotes and a missing one are refused as well.
TEST_F(CommandsTest, ShowDurationFromFiveMinutesOn) {
  const struct {
    const char* line;
    double seconds;
    bool taken;
  } cases[] = {
      {R"({"cmd":"SETUP_DURATION","minutes":60})", 3600.0, true},
      {R"({"cmd":"SETUP_DURATION","minutes":5})", 300.0, true},
      {R"({"cmd":"SETUP_DURATION","minutes":600})", 36000.0, true},
      {R"({"cmd":"SETUP_DURATION","minutes":4})", 2700.0, false},
      {R"({"cmd":"SETUP_DURATION","minutes":"60"})", 2700.0, false},
      {R"({"cmd":"SETUP_DURATION"})", 2700.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    UseSetlist("1 2");
    // 45 minutes, a length no row asks for, so a row that expects 2700 shows that nothing was
    // taken.
    TheShow().clock.durationSeconds = 2700.0;
    TheShow().snapshot.clock.durationSeconds = 2700.0;
    // The stored key then tells whether this row wrote it; a refused length must not reach the
    // project.
    host.Project().extState.clear();
    Run(c.line);
    EXPECT_EQ(TheShow().clock.durationSeconds, c.seconds);
    // The phones see the new length in the very line the command sends.
    EXPECT_EQ(TheShow().snapshot.clock.durationSeconds, c.seconds);
    EXPECT_EQ(Stored("show_duration").has_value(), c.taken);
  }
}

TEST_F(CommandsTest, AutoStartIsSetWithoutAWindowAndOnlyToATimeOfTheDay) {
  Run(R"({"cmd":"SETUP_AUTOSTART_SHOW","enabled":true})");
  EXPECT_TRUE(TheInterface().autoStartEnabled);
  Run(R"({"cmd":"SETUP_AUTOSTART_TIME","hour":20,"minute":30})");
  EXPECT_EQ(TheInterface().autoStartHour, 20);
  EXPECT_EQ(TheInterface().autoStartMinute, 30);
  // Hour 24 and minute 60 are the first values past a day. The time is taken whole or not at all:
  // 10:60 must not change the hour to 10, and an hour without its minute is refused too.
  for (const char* line : {R"({"cmd":"SETUP_AUTOSTART_TIME","hour":24,"minute":0})",
                           R"({"cmd":"SETUP_AUTOSTART_TIME","hour":10,"minute":60})",
                           R"({"cmd":"SETUP_AUTOSTART_TIME","hour":-1,"minute":0})",
                           R"({"cmd":"SETUP_AUTOSTART_TIME","hour":20})"}) {
    Run(line);
    EXPECT_EQ(TheInterface().autoStartHour, 20) << line;
    EXPECT_EQ(TheInterface().autoStartMinute, 30) << line;
  }
  Run(R"({"cmd":"SETUP_AUTOSTART_SHOW","enabled":false})");
  EXPECT_FALSE(TheInterface().autoStartEnabled);
}

TEST_F(CommandsTest, APhoneAloneHasTheModuleStartTheShowAtTheTimeOfDay) {
  Tick();  // the module takes up the project
  UseSetlist("1 2 3");
  // One minute before the chosen 20:30, so the first tick below must not start the show.
  clock.localTime = {20, 29, 0};
  Run(R"({"cmd":"MODE_LIVE"})");
  Run(R"({"cmd":"SETUP_AUTOSTART_TIME","hour":20,"minute":30})");
  Run(R"({"cmd":"SETUP_AUTOSTART_SHOW","enabled":true})");
  ASSERT_EQ(TheInterface().page, Page::LIVE);
  Tick();
  EXPECT_EQ(TheShow().clock.status, ShowStatus::PREPARED) << "a minute early";
  clock.localTime = {20, 30, 0};
  // The start comes from the tick and not from a command: the phone has sent nothing since it
  // switched auto-start on.
  Tick();
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
}

// Once the index and the flag are both there, the page opens even if no such track exists; track 3
// is one past the last. If either is missing, or the flag belongs to the other command, the line
// does nothing at all.
TEST_F(CommandsTest, TrackMuteAndSoloOpenTheSoundCheckPageEvenWhenRefused) {
  const struct {
    const char* line;
    int track;  // the track that changes; -1 for none
    bool muted;
    int solo;
    bool pageChanges;
  } cases[] = {
      {R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":1,"muted":true})", 1, true, 0, true},
      {R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":2,"muted":"true"})", 2, true, 0, true},
      {R"({"cmd":"PROJECT_TRACK_SOLO","trackIndex":0,"soloed":true})", 0, false, 1, true},
      {R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":3,"muted":true})", -1, false, 0, true},
      {R"({"cmd":"PROJECT_TRACK_SOLO","trackIndex":-1,"soloed":true})", -1, false, 0, true},
      {R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":1})", -1, false, 0, false},
      {R"({"cmd":"PROJECT_TRACK_SOLO","soloed":true})", -1, false, 0, false},
      {R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":1,"soloed":true})", -1, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    standin::FakeProject& p = host.Project();
    // Rebuilt from its name alone, so a mute or solo from the row before falls back to its
    // default.
    for (int i = 0; i < p.TrackCount(); ++i) p.Track(i) = standin::FakeTrack{p.Track(i).name};
    p.dirty = false;
    TheInterface().page = Page::LIVE;
    // Off one on purpose: a row that opens the sound check page sets the rate to 1.0, and a line
    // that does nothing leaves 0.75.
    host.SetPlayRate(0.75);
    Run(c.line);
    // All tracks are checked, so a command that reached the wrong one would fail as well.
    for (int i = 0; i < p.TrackCount(); ++i) {
      EXPECT_EQ(p.Track(i).mute, i == c.track && c.muted) << i;
      EXPECT_EQ(p.Track(i).solo, i == c.track ? c.solo : 0) << i;
    }
    // The project counts as changed when a track changed, not when just the page did.
    EXPECT_EQ(p.dirty, c.track >= 0);
    EXPECT_EQ(TheInterface().page, c.pageChanges ? Page::SOUND_CHECK : Page::LIVE);
    EXPECT_EQ(host.PlayRate(), c.pageChanges ? 1.0 : 0.75);
  }
  // Unmuting goes through the same way.
  host.Project().Track(1).mute = true;
  Run(R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":1,"muted":false})");
  EXPECT_FALSE(host.Project().Track(1).mute);
}

TEST_F(CommandsTest, PractiseSelectionCommands) {
  // The choices the commands act on. The defaults are the state each row starts from, and a row
  // edits a copy of them to say what it expects.
  struct Selection {
    int region = 1;
    // Index of a section in the song, or -2 for the start of the song itself.
    int start = 1;
    // Index of a section, or -1 for the end of the song.
    int stop = 0;
    int beats = 4;
    double rate = 1.0;
    bool loop = false;
  };
  const struct {
    const char* line;
    // Also null for a line that asks for the value already set, such as 4 beats or loop off: the
    // expected state is the same as for a refusal.
    std::function<void(Selection&)> change;  // what the command changes; nothing when refused
  } cases[] = {
      {R"({"cmd":"PRACTISE_REGION","index":2})",
       [](Selection& s) { s.region = 2, s.start = -2, s.stop = -1; }},
      {R"({"cmd":"PRACTISE_REGION","index":9})", nullptr},
      {R"({"cmd":"PRACTISE_REGION"})", nullptr},
      {R"({"cmd":"PRACTISE_START","index":-2})", [](Selection& s) { s.start = -2; }},
      {R"({"cmd":"PRACTISE_START","index":0})", [](Selection& s) { s.start = 0; }},
      {R"({"cmd":"PRACTISE_START","index":-3})", nullptr},
      {R"({"cmd":"PRACTISE_STOP_POINT","index":1})", [](Selection& s) { s.stop = 1; }},
      {R"({"cmd":"PRACTISE_STOP_POINT","index":-1})", [](Selection& s) { s.stop = -1; }},
      {R"({"cmd":"PRACTISE_STOP_POINT","index":-2})", nullptr},
      {R"({"cmd":"PRACTISE_PRECOUNT","beats":0})", [](Selection& s) { s.beats = 0; }},
      {R"({"cmd":"PRACTISE_PRECOUNT","beats":8})", [](Selection& s) { s.beats = 8; }},
      {R"({"cmd":"PRACTISE_PRECOUNT","beats":4})", nullptr},
      {R"({"cmd":"PRACTISE_PRECOUNT","beats":12})", nullptr},
      {R"({"cmd":"PRACTISE_PRECOUNT","beats":2})", nullptr},
      {R"({"cmd":"PRACTISE_PRECOUNT"})", nullptr},
      {R"({"cmd":"PRACTISE_RATE","rate":0.8})", [](Selection& s) { s.rate = 0.8; }},
      {R"({"cmd":"PRACTISE_RATE","rate":8e-1})", [](Selection& s) { s.rate = 0.8; }},
      {R"({"cmd":"PRACTISE_RATE","rate":1.5})", [](Selection& s) { s.rate = 1.5; }},
      {R"({"cmd":"PRACTISE_RATE","rate":0.82})", nullptr},
      {R"({"cmd":"PRACTISE_RATE","rate":"0.8"})", nullptr},
      {R"({"cmd":"PRACTISE_RATE"})", nullptr},
      {R"({"cmd":"PRACTISE_LOOP","enabled":true})", [](Selection& s) { s.loop = true; }},
      {R"({"cmd":"PRACTISE_LOOP","enabled":false})", nullptr},
      {R"({"cmd":"PRACTISE_LOOP"})", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Selection before;
    TheInterface().practiseRegionId = before.region;
    TheInterface().practiseStartChoice = before.start;
    TheInterface().practiseStopChoice = before.stop;
    TheInterface().preCountBeats = before.beats;
    TheInterface().practiseRate = before.rate;
    TheInterface().loop = before.loop;
    // Loop is kept both by the interface and by the practise engine. Both start equal here and
    // must be equal after the command.
    ThePractise().loop = before.loop;
    host.SetPlayRate(1.0);
    Run(c.line);
    Selection after = before;
    // Just the fields a row names differ from the start. Choosing region 2, for example, also
    // moves the range to -2 and -1, the whole song, because section indexes of the old song mean
    // nothing in the new one.
    if (c.change) c.change(after);
    EXPECT_EQ(TheInterface().practiseRegionId, after.region);
    EXPECT_EQ(TheInterface().practiseStartChoice, after.start);
    EXPECT_EQ(TheInterface().practiseStopChoice, after.stop);
    EXPECT_EQ(TheInterface().preCountBeats, after.beats);
    EXPECT_EQ(TheInterface().practiseRate, after.rate);
    // The host follows the chosen rate at once, without a run being started. A refused rate such
    // as 0.82 leaves both at 1.0.
    EXPECT_EQ(host.PlayRate(), after.rate);
    EXPECT_EQ(TheInterface().loop, after.loop);
    EXPECT_EQ(ThePractise().loop, after.loop);
  }
}

TEST_F(CommandsTest, PractisePlayAndStop) {
  // Region 1 has Verse as section 0, so the run starts at 10.0 and not at the region's own start,
  // 0.0.
  TheInterface().practiseRegionId = 1;
  TheInterface().practiseStartChoice = 0;  // from the verse at 10 s
  Run(R"({"cmd":"PRACTISE_PLAY"})");
  EXPECT_TRUE(ThePractise().active);
  EXPECT_TRUE(ThePractise().playing);
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_EQ(ThePractise().startPos, 10.0);

  Run(R"({"cmd":"PRACTISE_STOP"})");
  EXPECT_FALSE(ThePractise().active);
  EXPECT_FALSE(ThePractise().playing);
  EXPECT_FALSE(host.IsPlaying());
}

TEST_F(CommandsTest, RequestStateSendsOnlyWhatChanged) {
  // Shadows the optional member with the phone inside it, which SetUp has already connected.
  peer::TcpPeer& phone = *this->phone;
  ASSERT_TRUE(phone.ReadLine().has_value());  // welcome
  // What the tick does after its pump: the state the commands made goes out.
  const auto perform = [](const char* line) {
    HandleRemoteCommand(line);
    BroadcastRemoteState();
  };

  // The broadcast is limited by time since the last build, so the first one is given a clear
  // start.
  clock.AdvanceMs(60);
  perform(R"({"cmd":"REQUEST_STATE"})");
  const std::optional<std::string> first = phone.ReadLine();
  ASSERT_TRUE(first.has_value());
  // This direct build does not go through the provider, so it leaves the count taken below
  // untouched.
  EXPECT_EQ(*first, BuildStateMessage());

  // A command's state is built at once, however soon after the last build; unchanged, nothing is
  // sent, so the next line the phone gets is the changed state.
  const int built = builds;
  perform(R"({"cmd":"REQUEST_STATE"})");
  perform(R"({"cmd":"REQUEST_STATE"})");
  // Both requests built the state although the clock stood still, so the limit does not apply to a
  // command's own state.
  EXPECT_EQ(builds, built + 2);
  perform(R"({"cmd":"OPEN_ABOUT"})");
  // Lines arrive in order. Had one of the unchanged states been sent, it would be read here and
  // would not name the ABOUT page.
  const std::optional<std::string> changed = phone.ReadLine();
  ASSERT_TRUE(changed.has_value());
  EXPECT_NE(changed->find("\"page\":\"ABOUT\""), std::string::npos);
}

// Here the lines take the whole way: from the socket into the server, and from there to the
// handler when the pump runs.
TEST_F(CommandsTest, LinesFromAPhoneRunOnThePump) {
  RemoteServer* server = TheRemoteServer();
  server->SetCommandHandler([](const std::string& line) { HandleRemoteCommand(line); });
  // A second phone beside the fixture's own, used for sending.
  peer::TcpPeer phone(server->Port());
  ASSERT_TRUE(phone.connected());
  // One send carries two commands, the first ended by a carriage return and line feed, the second
  // by a line feed alone. Each must come out as a command of its own.
  ASSERT_TRUE(phone.Send("{\"cmd\":\"SETUP_ADD_REGION\",\"regionId\":2}\r\n{\"cmd\":\"SETUP_ADD_PAUSE\"}\n"));
  // The lines reach the server some time after Send returns, so the pump is repeated until both
  // entries are there.
  EXPECT_TRUE(peer::WaitFor([&] {
    server->PumpCommands();
    return TheShow().setlist.items.size() == 2;
  }));
  EXPECT_EQ(Describe(TheShow().setlist), "2 P");
  // The server outlasts the test, so the handler is replaced by an empty one.
  server->SetCommandHandler(CommandHandler());
}

// What the module shows and stores that a command could change; the same text means refused.
std::string Fingerprint(standin::FakeHost& host) {
  // The show's running time is left out on purpose: Run moves the clock by 60 ms, and a refused
  // command must still give the same text.
  std::string text = PageName(static_cast<int>(TheInterface().page));
  text += " setlist=" + Describe(TheShow().setlist) +
          " current=" + std::to_string(TheShow().setlist.currentIndex);
  text += " status=" + std::string(ShowStatusName(TheShow().clock.status));
  text += " duration=" + std::to_string(TheShow().clock.durationSeconds);
  text += std::string(" song=") + (TheShow().live.playing ? "1" : "0");
  text += std::string(" practise=") + (ThePractise().active ? "1" : "0");
  text += std::string(" host=") + (host.IsPlaying() ? "playing" : "stopped");
  // The host's rate and the chosen one are both written, since a command could change one and
  // leave the other.
  text += " rate=" + std::to_string(host.PlayRate()) + "/" + std::to_string(TheInterface().practiseRate);
  text += " choice=" + std::to_string(TheInterface().practiseRegionId) + "," +
          std::to_string(TheInterface().practiseStartChoice) + "," +
          std::to_string(TheInterface().practiseStopChoice);
  text += std::string(" loop=") + (TheInterface().loop ? "1" : "0") +
          " count-in=" + std::to_string(TheInterface().preCountBeats);
  text += std::string(" auto-start=") + (TheInterface().autoStartEnabled ? "1" : "0");
  text += " transport=" + std::string(LiveTransportName(static_cast<int>(TheInterface().liveTransport)));
  return text;
}

// The window's ways to other pages: while music plays the window shows what plays, where none of
// them is offered, so a phone may not take the window there either.
const char* const kPageChanges[] = {
    R"({"cmd":"MODE_MENU"})",    R"({"cmd":"OPEN_ABOUT"})",      R"({"cmd":"OPEN_OPTIONS"})",
    R"({"cmd":"EXIT_OPTIONS"})", R"({"cmd":"MODE_PRACTISE"})",   R"({"cmd":"MODE_SOUND_CHECK"})",
    R"({"cmd":"EXIT_MODE"})",    R"({"cmd":"OPEN_LIVE_SETUP"})",
};

// Every command whose control the window disables while music plays; each must leave all as it was.
const char* const kRefusedWhileASongPlays[] = {
    R"({"cmd":"LIVE_START_SHOW"})",
    R"({"cmd":"LIVE_PLAY_NEXT"})",  // would cut the song off
    R"({"cmd":"EXIT_MODE"})",
    R"({"cmd":"OPEN_LIVE_SETUP"})",
    R"({"cmd":"LIVE_SELECT","index":2})",
    R"({"cmd":"LIVE_REPLAY"})",
    R"({"cmd":"SETUP_ADD_REGION","regionId":3})",
    R"({"cmd":"SETUP_ADD_PAUSE"})",
    R"({"cmd":"SETUP_REMOVE","index":1})",
    R"({"cmd":"SETUP_MOVE_UP","index":1})",
    R"({"cmd":"SETUP_MOVE_DOWN","index":0})",
    R"({"cmd":"SETUP_TOGGLE_AUTOSTART","index":1})",
    R"({"cmd":"SETUP_DURATION","minutes":60})",
    R"({"cmd":"PRACTISE_PLAY"})",
    R"({"cmd":"PRACTISE_STOP"})",
    R"({"cmd":"PRACTISE_RATE","rate":0.5})",
    R"({"cmd":"PRACTISE_LOOP","enabled":true})",
    R"({"cmd":"PRACTISE_REGION","index":2})",
    R"({"cmd":"PRACTISE_START","index":0})",
    R"({"cmd":"PRACTISE_STOP_POINT","index":1})",
    R"({"cmd":"PRACTISE_PRECOUNT","beats":4})",
};

TEST_F(CommandsTest, WhileASongPlaysAPhoneCannotDoWhatTheWindowPrevents) {
  // The page changes are kept in a list of their own because a practise run refuses them as well.
  std::vector<const char*> refused(std::begin(kRefusedWhileASongPlays), std::end(kRefusedWhileASongPlays));
  refused.insert(refused.end(), std::begin(kPageChanges), std::end(kPageChanges));
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    // Three songs and a real practise region give the commands valid targets. Index 2 and a next
    // song exist, so the playing song is what a refusal rests on.
    UseSetlist("1 2 3");
    TheInterface().practiseRegionId = 1;
    TheInterface().page = Page::PRACTISE;  // whatever page is shown
    Run(R"({"cmd":"LIVE_START_SHOW"})");
    ASSERT_TRUE(TheShow().live.playing);
    // Taken after the show has started, because starting it changes the page and the status by
    // itself.
    const std::string before = Fingerprint(host);
    Run(line);
    EXPECT_EQ(Fingerprint(host), before);
    // Without this the next round's LIVE_START_SHOW would itself be refused. The engine is stopped
    // directly, since the point here is the refusal and not the stop command.
    StopEngine(TheShow());
  }
}

// A mute or solo is sound-check work that may go on beside a song or a practise run, but it neither
// takes the window off what plays nor sets the rate back.
TEST_F(CommandsTest, MuteAndSoloWhileMusicPlaysLeavePageRateAndRunAsTheyAre) {
  const char* const lines[] = {R"({"cmd":"PROJECT_TRACK_MUTE","trackIndex":1,"muted":true})",
                               R"({"cmd":"PROJECT_TRACK_SOLO","trackIndex":2,"soloed":true})"};
  for (const bool practise : {true, false}) {
    for (const char* line : lines) {
      SCOPED_TRACE(std::string(practise ? "practise run: " : "song: ") + line);
      standin::FakeProject& p = host.Project();
      // Clears what the round before did to the tracks, so the check that a track changed speaks
      // of this line alone.
      for (int i = 0; i < p.TrackCount(); ++i) p.Track(i) = standin::FakeTrack{p.Track(i).name};
      UseSetlist("1 2 3");
      TheInterface().practiseRegionId = 1;
      TheInterface().page = Page::PRACTISE;
      if (practise) {
        // Half rate, so that a return to 1.0, which the same command causes when nothing plays,
        // would be noticed.
        Run(R"({"cmd":"PRACTISE_RATE","rate":0.5})");
        Run(R"({"cmd":"PRACTISE_PLAY"})");
        ASSERT_TRUE(ThePractise().active);
      } else {
        Run(R"({"cmd":"LIVE_START_SHOW"})");
        ASSERT_TRUE(TheShow().live.playing);
      }
      const Page page = TheInterface().page;
      const double rate = host.PlayRate();
      const double chosen = TheInterface().practiseRate;
      Run(line);
      // One check serves both lines: the mute goes to track 1 and the solo to track 2, and both
      // were clear before.
      EXPECT_TRUE(p.Track(1).mute || p.Track(2).solo != 0) << "the track still changes";
      EXPECT_EQ(TheInterface().page, page);
      EXPECT_DOUBLE_EQ(host.PlayRate(), rate);
      EXPECT_DOUBLE_EQ(TheInterface().practiseRate, chosen);
      // Exactly one of the two is running, and the command must neither stop it nor start the
      // other.
      EXPECT_EQ(ThePractise().active, practise);
      EXPECT_EQ(TheShow().live.playing, !practise);
      if (practise) {
        Run(R"({"cmd":"PRACTISE_STOP"})");
      } else {
        StopEngine(TheShow());
      }
    }
  }
}

TEST_F(CommandsTest, WhileASongPlaysStopAndEndShowStillWorkAndPlayNextWaitsForTheStop) {
  UseSetlist("1 2 3");
  Run(R"({"cmd":"LIVE_START_SHOW"})");
  // Accepted during a song, unlike the other page commands, since it asks for the page already
  // shown.
  Run(R"({"cmd":"MODE_LIVE"})");  // the page that shows the song: nothing to leave
  EXPECT_EQ(TheInterface().page, Page::LIVE);
  Run(R"({"cmd":"LIVE_STOP"})");
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
  // Stopped, PLAY NEXT SONG goes on to the next song.
  TheInterface().liveTransport = LiveTransport::NEXT;
  Run(R"({"cmd":"LIVE_PLAY_NEXT"})");
  // The position moves on to the second song; LIVE_REPLAY further down keeps to that song.
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  EXPECT_TRUE(TheShow().live.playing);
  Run(R"({"cmd":"LIVE_STOP"})");
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::REPLAY);
  Run(R"({"cmd":"LIVE_REPLAY"})");
  EXPECT_TRUE(TheShow().live.playing);
  // Sent while the replayed song is playing: ending the show also stops the host.
  Run(R"({"cmd":"LIVE_END_SHOW"})");
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  EXPECT_FALSE(host.IsPlaying());
  // With nothing playing a setlist edit works again, on any page.
  TheInterface().page = Page::PRACTISE;
  Run(R"({"cmd":"SETUP_REMOVE","index":2})");
  // Index 2 was song 3. That it is gone shows the refusal ends with the music and leaves no lock
  // behind.
  EXPECT_EQ(Describe(TheShow().setlist), "1 2");
}

TEST_F(CommandsTest, DuringAPractiseRunItsChoicesAndTheWayOutAreRefusedButRateAndStopWork) {
  TheInterface().practiseRegionId = 1;
  TheInterface().page = Page::PRACTISE;
  Run(R"({"cmd":"PRACTISE_PLAY"})");
  ASSERT_TRUE(ThePractise().active);
  // MODE_LIVE and LIVE_END_SHOW are refused here although a playing song allows them: during a run
  // both would take the window off the practise page.
  std::vector<const char*> refused = {R"({"cmd":"PRACTISE_REGION","index":2})",
                                      R"({"cmd":"PRACTISE_START","index":0})",
                                      R"({"cmd":"PRACTISE_STOP_POINT","index":1})",
                                      R"({"cmd":"PRACTISE_PRECOUNT","beats":4})",
                                      R"({"cmd":"PRACTISE_LOOP","enabled":true})",
                                      R"({"cmd":"SETUP_ADD_PAUSE"})",
                                      R"({"cmd":"MODE_LIVE"})",
                                      R"({"cmd":"LIVE_END_SHOW"})"};
  refused.insert(refused.end(), std::begin(kPageChanges), std::end(kPageChanges));
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    // Taken anew for each line, so that a failure points to the command that caused it.
    const std::string before = Fingerprint(host);
    Run(line);
    EXPECT_EQ(Fingerprint(host), before);
  }
  // Changes the rate of the run in progress. While a song plays the same command is refused,
  // because there the rate belongs to the show.
  Run(R"({"cmd":"PRACTISE_RATE","rate":0.5})");
  EXPECT_DOUBLE_EQ(host.PlayRate(), 0.5) << "the rate chooser stays free during a run";
  Run(R"({"cmd":"PRACTISE_STOP"})");
  EXPECT_FALSE(ThePractise().active);
  EXPECT_FALSE(host.IsPlaying());
}

// A looped practise run plays; a phone starts the show, then stops practise.
TEST_F(CommandsTest, PractiseAndAShowNeverFightOverTheTransport) {
  host.SetTimeSelection(100.0, 110.0);  // the user's own selection, repeat off, normal rate
  UseSetlist("1 2");
  TheInterface().practiseRegionId = 1;
  TheInterface().page = Page::PRACTISE;
  Run(R"({"cmd":"PRACTISE_LOOP","enabled":true})");
  Run(R"({"cmd":"PRACTISE_RATE","rate":0.8})");
  Run(R"({"cmd":"PRACTISE_PLAY"})");
  ASSERT_TRUE(ThePractise().active);
  // Makes sure the loop really has switched repeat on; otherwise finding it off during the show
  // would prove nothing.
  ASSERT_TRUE(host.RepeatOn());

  Run(R"({"cmd":"LIVE_START_SHOW"})");
  EXPECT_FALSE(ThePractise().active) << "the show ends the practise run";
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_TRUE(host.IsPlaying());
  // The song must not inherit the run's loop or its 0.8 rate, so both are checked as soon as the
  // show has taken over.
  EXPECT_FALSE(host.RepeatOn());
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);

  // Sent as by a phone that still shows the practise page. The run is already over, so the stop
  // finds nothing of its own to end, and the rate is refused while the song plays.
  Run(R"({"cmd":"PRACTISE_STOP"})");
  Run(R"({"cmd":"PRACTISE_RATE","rate":0.5})");
  EXPECT_TRUE(host.IsPlaying()) << "a practise stop does not stop the show";
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);

  Run(R"({"cmd":"LIVE_STOP"})");
  EXPECT_FALSE(host.RepeatOn());
  // The selection that returns is the user's own, recorded before practise began. Had the show
  // recorded whatever it found when it took over, a range set by the run could come back instead
  // of 100.0 to 110.0.
  EXPECT_DOUBLE_EQ(host.SelectionStart(), 100.0);
  EXPECT_DOUBLE_EQ(host.SelectionEnd(), 110.0);
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
}

}  // namespace
