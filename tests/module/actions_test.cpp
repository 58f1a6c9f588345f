// The module's host actions and its Extensions-menu item, run the way the host runs them.
#include "support/app_access.h"
#include "module/actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/interface_state.h"
#include "module/module_state.h"
#include "platform/browser.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "show/live_engine.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "support/live_show.h"

namespace {

class Actions : public LiveShowFixture {
 protected:
  void SetUp() override {
    LiveShowFixture::SetUp();
    AddRegions({{1, 0, 8}, {2, 8, 16}});
    Load();
    UseSetlist("1 2");
  }

  static int ShowWindowCommand() { return LoadedModule()->actions.Of(ActionId::ShowWindow); }
};

TEST_F(Actions, ACommandThatIsNotOursIsLeftToTheHost) {
  host.ClearCalls();
  // False hands the command back to the host. The last number lies 1000 above a registered one, so
  // the hook cannot simply claim everything from its first number upwards.
  for (int command : {0, 1007, 1016, 1068, ShowWindowCommand() + 1000}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(ActionHook(command, 0));
  }
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_FALSE(TheShow().live.playing);

  // Run through the host, its own play command still works.
  EXPECT_TRUE(host.RunCommand(1007));
  EXPECT_TRUE(host.IsPlaying());
  EXPECT_FALSE(TheShow().live.playing);
}

TEST_F(Actions, TheEngineActionsDriveTheShow) {
  ASSERT_TRUE(host.RunAction("Gigbolt_EnginePlayCurrent"));
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 0);

  ASSERT_TRUE(host.RunAction("Gigbolt_EnginePlayNext"));
  EXPECT_EQ(TheShow().setlist.currentIndex, 1);
  // Entry 1 is region 2, which starts at 8 s.
  EXPECT_DOUBLE_EQ(host.PlayPosition(), 8);

  // Set by hand so that a stop which rewrote the field would show in the check below.
  TheInterface().liveTransport = LiveTransport::SELECTED;
  ASSERT_TRUE(host.RunAction("Gigbolt_EngineStop"));
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_FALSE(host.IsPlaying());
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED)
      << "the stop action leaves the live buttons alone";

  ASSERT_TRUE(host.RunAction("Gigbolt_StartShow"));
  EXPECT_EQ(TheShow().clock.status, ShowStatus::LIVE);
  // Play-next had left the index at 1, so starting the show must go back to the first entry.
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_TRUE(host.IsPlaying());

  ASSERT_TRUE(host.RunAction("Gigbolt_EndShow"));
  EXPECT_EQ(TheShow().clock.status, ShowStatus::FINISHED);
  EXPECT_FALSE(host.IsPlaying());

  // Without a window in this build the show/hide action has nothing to show, but it is ours.
  EXPECT_TRUE(host.RunAction("Gigbolt_ShowWindow"));
}

TEST_F(Actions, TheSetlistReportListsEveryEntryAndMarksTheCurrentOne) {
  // Regions 3 and 5 were never added to the project: the report prints the IDs held in the setlist
  // without needing the regions. The P entry has no region and prints -1. Index 2 counts from
  // zero, so the mark lands on the row numbered 3.
  UseSetlist("3* P 5", 2);
  host.ClearCalls();
  ASSERT_TRUE(host.RunAction("Gigbolt_ShowSetlist"));
  EXPECT_EQ(host.ConsoleText(),
            "\n=== GIGBOLT ===\nSETLIST\n---------------------------\nTotal: 3\nCurrent Index: 2\n\n"
            "1. Region ID: 3\n2. Region ID: -1\n3. Region ID: 5  <-- CURRENT\n");
  // The whole report goes out as one message, not one per row.
  EXPECT_EQ(host.CallCount("ShowConsoleMsg"), 1);
  EXPECT_EQ(host.Calls().size(), 1u) << "a report changes nothing";

  UseSetlist("");
  host.ClearConsole();
  ASSERT_TRUE(host.RunAction("Gigbolt_ShowSetlist"));
  EXPECT_EQ(host.ConsoleText(),
            "\n=== GIGBOLT ===\nSETLIST\n---------------------------\nTotal: 0\nCurrent Index: -1\n\n");
}

// Without a window the ready check is read and put right through two actions and the console.
TEST_F(Actions, TheReadyCheckActionsListWhatIsWrongAndFixIt) {
  host.SetRepeat(true);
  // The report lists the rate before repeat, whatever order they were set in, and prints the rate
  // with two decimals.
  host.SetPlayRate(0.8);
  TheShow().clock.durationSeconds = 16.0;  // the two songs fill the set
  ASSERT_TRUE(host.RunAction("Gigbolt_ReadyCheck"));
  EXPECT_EQ(host.ConsoleText(),
            "\n=== READY CHECK ===\nREADY CHECK: 2 THINGS TO LOOK AT\n"
            "- The play rate is 0.80, not 1.00  [RATE 1.0]\n- Repeat is on  [REPEAT OFF]\n");

  // Playing makes the fix refuse, so the next console text must be the refusal alone, without a
  // ready-check heading.
  ASSERT_TRUE(PlayCurrent(TheShow()));
  host.ClearConsole();
  ASSERT_TRUE(host.RunAction("Gigbolt_FixReadyCheck"));
  EXPECT_EQ(host.ConsoleText(), "\nThe host's settings are not changed while music plays.\n");
  StopEngine(TheShow());
  // The song gave the user's repeat back; the fix refused while it played changed nothing.
  EXPECT_TRUE(host.RepeatOn());

  host.ClearConsole();
  // With the engine stopped, the same action corrects both settings and then prints the result of
  // a new check, which finds nothing left.
  ASSERT_TRUE(host.RunAction("Gigbolt_FixReadyCheck"));
  EXPECT_EQ(host.ConsoleText(), "\n=== READY CHECK ===\nREADY\n");
  EXPECT_DOUBLE_EQ(host.PlayRate(), 1.0);
  EXPECT_FALSE(host.RepeatOn());
}

TEST_F(Actions, TheStateReportShowsTheClockWithOneDecimal) {
  ASSERT_TRUE(PlayCurrent(TheShow()));
  // The clock is overwritten after the song starts and no tick follows, so these values reach the
  // report untouched. The setlist has only two entries, so index 2 can only come from the clock.
  // Rounding goes both ways: 61.27 prints as 61.3, 850.04 as 850.0 and 12.96 as 13.0.
  ShowClock& c = TheShow().clock;
  c.status = ShowStatus::LIVE;
  c.currentIndex = 2;
  c.durationSeconds = 2700;
  c.elapsedSeconds = 61.27;
  c.remainingSeconds = 2638.73;
  c.playbackRemainingSeconds = 850.04;
  c.hasDelay = true;
  c.delaySeconds = 12.96;
  host.ClearCalls();
  ASSERT_TRUE(host.RunAction("Gigbolt_ShowState"));
  EXPECT_EQ(host.ConsoleText(),
            "\n=== SHOW STATE ===\nStatus: LIVE\nCurrent Index: 2\nPlaying: YES\n\nShow Duration: 2700.0\n"
            "Elapsed: 61.3\nShow Remaining: 2638.7\nPlayback Remaining: 850.0\nHas Delay: YES\nDelay: 13.0\n"
            "==================\n");
  EXPECT_EQ(host.Calls().size(), 1u);

  StopEngine(TheShow());
  // The reset clears the times, the delay and the index but keeps the planned duration, so 2700.0
  // is still printed.
  ResetShowClockValues(TheShow().clock);
  host.ClearConsole();
  ASSERT_TRUE(host.RunAction("Gigbolt_ShowState"));
  EXPECT_EQ(
      host.ConsoleText(),
      "\n=== SHOW STATE ===\nStatus: PREPARED\nCurrent Index: -1\nPlaying: NO\n\nShow Duration: 2700.0\n"
      "Elapsed: 0.0\nShow Remaining: 0.0\nPlayback Remaining: 0.0\nHas Delay: NO\nDelay: 0.0\n"
      "==================\n");
}

TEST_F(Actions, TheMenuItemIsAddedOnceAndOnlyToTheExtensionsMenuAsItIsBuilt) {
  const int command = ShowWindowCommand();
  ASSERT_GT(command, 0);

  host.FireMenuHook("Main extensions", 1);  // about to be shown: not built now
  EXPECT_TRUE(host.MenuItems("Main extensions").empty());
  host.FireMenuHook("Main extensions", 0);
  // Building the menu a second time must not double the items: two are expected, not four.
  host.FireMenuHook("Main extensions", 0);
  const std::vector<standin::MenuItemInfo> items = host.MenuItems("Main extensions");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].command, command);
  EXPECT_EQ(items[0].text, "KESTRYL");
  EXPECT_EQ(items[1].command, host.CommandNumber("Gigbolt_OpenPhonePage"));
  EXPECT_EQ(items[1].text, "Gigbolt: Open the phone page on this computer");

  host.FireMenuHook("MAIN EXTENSIONS", 0);
  EXPECT_EQ(host.MenuItems("MAIN EXTENSIONS").size(), 2u) << "the menu's name is compared ignoring case";

  // The whole name has to match: a trailing space or a shortened name is another menu.
  for (const char* other : {"Main file", "Main extensions ", "Main", ""}) {
    SCOPED_TRACE(other);
    host.FireMenuHook(other, 0);
    EXPECT_TRUE(host.MenuItems(other).empty());
  }
  // A null menu name or null menu handle has to be tolerated; returning at all is the check.
  MenuHook(nullptr, nullptr, 0);
  MenuHook("Main extensions", nullptr, 0);

  // The host refused the show/hide action a number: there is nothing the item could run.
  int& registered = LoadedModule()->actions.ids[static_cast<int>(ActionId::ShowWindow)];
  registered = 0;
  host.FireMenuHook("main Extensions", 0);
  EXPECT_TRUE(host.MenuItems("main Extensions").empty());
  registered = command;
}

TEST_F(Actions, ChoosingTheMenuItemRunsTheShowWindowAction) {
  host.FireMenuHook("Main extensions", 0);
  const std::vector<standin::MenuItemInfo> items = host.MenuItems("Main extensions");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].command, host.CommandNumber("Gigbolt_ShowWindow"));
  EXPECT_TRUE(ActionHook(items[0].command, 0));
}

// Records what the browser was asked to open while a test runs, so no browser starts.
class BrowserRecord {
 public:
  // The recorder keeps a pointer to this object's member, so the object must stay where it was
  // built and must not be copied.
  BrowserRecord() { platform::RecordBrowserOpens(&opened_); }
  // The destructor body runs before members are destroyed, so the pointer is withdrawn while its
  // target still exists.
  ~BrowserRecord() { platform::RecordBrowserOpens(nullptr); }
  const std::vector<std::string>& Urls() const { return opened_.urls; }

 private:
  platform::OpenedAddresses opened_;
};

TEST_F(Actions, ThePhonePageOpensInThisComputersBrowserFromTheActionAndTheMenu) {
  const BrowserRecord browser;
  const int port = TheRemoteServer()->PagePort();
  ASSERT_GT(port, 0);
  const std::string address = "http://localhost:" + std::to_string(port) + "/";
  ASSERT_TRUE(host.RunAction("Gigbolt_OpenPhonePage"));
  host.FireMenuHook("Main extensions", 0);
  const std::vector<standin::MenuItemInfo> items = host.MenuItems("Main extensions");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(ActionHook(items[1].command, 0));
  // One address from the action and one from the menu item, both with the port the server really
  // got.
  EXPECT_EQ(browser.Urls(), (std::vector<std::string>{address, address}));
  EXPECT_EQ(host.ConsoleText(), "") << "nothing to report when the page opened";
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheShow().setlist.items.size(), 2u) << "opening the page changes nothing of the show";
}

TEST_F(Actions, WithoutAServedPageTheActionSaysSoAndOpensNothing) {
  const BrowserRecord browser;
  const peer::HeldPort held;
  ASSERT_NE(held.port, 0);
  UnloadModule();
  // The port is taken at load, so the module is unloaded first. Both values name the held port,
  // which leaves no other to fall back on; the load still succeeds, with page port 0.
  pagePorts = {held.port, held.port};
  ASSERT_TRUE(LoadModule());
  ASSERT_EQ(TheRemoteServer()->PagePort(), 0);
  ASSERT_TRUE(host.RunAction("Gigbolt_OpenPhonePage"));
  EXPECT_TRUE(browser.Urls().empty());
  EXPECT_NE(host.ConsoleText().find("the phone page is not served"), std::string::npos) << host.ConsoleText();
}

}  // namespace
