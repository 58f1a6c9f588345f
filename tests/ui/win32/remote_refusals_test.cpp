// Commands from the network that the module refuses open nothing on the stage machine's screen, while
// the same refusals made in the window still explain themselves.
#include <gtest/gtest.h>

#include <string>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "practise/count_in_click.h"
#include "practise/practise_engine.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "support/temp_folder.h"
#include "ui/win32/window_fixture.h"

namespace {

int CountThreadWindows() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM counter) -> BOOL {
        if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(counter);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

class RemoteRefusals : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    host.Project().AddRegion(1, "One", 0.0, 60.0);
    host.Project().AddRegion(2, "Two", 60.0, 120.0);
    ASSERT_TRUE(AddSong(TheShow().setlist, 1));
    ASSERT_TRUE(AddSong(TheShow().setlist, 2));
    EnterLivePage(TheApp());
    RedrawFromState();
    ASSERT_NE(TheRemoteServer(), nullptr);
    ASSERT_GT(TheRemoteServer()->Port(), 0);
  }
  void TearDown() override {
    if (TheShow().live.playing) StopEngine(TheApp().show);
    WindowFixture::TearDown();
  }

  // Sends `count` copies of `line` from a phone, then a harmless command that flips an option, and
  // ticks until that last one was performed: lines are performed in order, so all were.
  void SendFromPhone(peer::TcpPeer& phone, const std::string& line, int count) {
    const bool flipped = !TheInterface().showMarkerNames;
    std::string batch;
    for (int i = 0; i < count; ++i) batch += line + "\n";
    batch +=
        std::string(R"({"cmd":"OPTIONS_LIVE_MARKERS","enabled":)") + (flipped ? "true" : "false") + "}\n";
    ASSERT_TRUE(phone.Send(batch));
    // The accept thread reads within its 50 ms wait; the loop is bounded.
    for (int i = 0; i < 500 && TheInterface().showMarkerNames != flipped; ++i) {
      RunMs(33);
      Sleep(5);
    }
    ASSERT_EQ(TheInterface().showMarkerNames, flipped) << "the phone's lines were all performed";
  }

  peer::SocketLibrary sockets_;
};

TEST_F(RemoteRefusals, AFloodOfRefusedSelectionsAndAPractiseWithoutTempoOpenNothing) {
  MessageBoxCatcher catcher;
  peer::TcpPeer phone(TheRemoteServer()->Port());
  ASSERT_TRUE(phone.connected());
  const int windowsBefore = CountThreadWindows();

  SendFromPhone(phone, R"({"cmd":"LIVE_SELECT","index":9})", 200);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);

  ASSERT_TRUE(PlayCurrent(TheApp().show));
  const double positionBefore = host.PlayPosition();
  SendFromPhone(phone, R"({"cmd":"LIVE_SELECT","index":1})", 200);
  EXPECT_EQ(TheShow().setlist.currentIndex, 0) << "the playing song stays current";
  EXPECT_TRUE(TheShow().live.playing);
  EXPECT_GT(host.PlayPosition(), positionBefore) << "the module kept ticking and the song kept playing";
  StopEngine(TheApp().show);

  host.Project().tempo.SetBase(0.0, 4, 4);
  TheInterface().practiseRegionId = 1;
  SendFromPhone(phone, R"({"cmd":"PRACTISE_PLAY"})", 1);
  EXPECT_FALSE(ThePractise().active);

  EXPECT_TRUE(catcher.Messages().empty()) << "no message box";
  EXPECT_EQ(CountThreadWindows(), windowsBefore) << "no window of any kind";

  // The phone was not dropped and still gets the state.
  bool stateSeen = false;
  for (int i = 0; i < 1000 && !stateSeen; ++i) {
    const std::optional<std::string> line = phone.ReadLine(50);
    if (!line) break;
    stateSeen = line->rfind("{\"type\":\"STATE\"", 0) == 0;
  }
  EXPECT_TRUE(stateSeen);
}

TEST_F(RemoteRefusals, TheSameRefusalsInTheWindowStillShowTheirMessages) {
  MessageBoxCatcher catcher;
  ASSERT_TRUE(PlayCurrent(TheApp().show));
  SelectRow(Controls().liveSetlistList, 1);
  ASSERT_EQ(catcher.Messages().size(), 1u);
  EXPECT_EQ(catcher.Messages()[0].text, L"Cannot select another song during playback.");
  EXPECT_EQ(catcher.Messages()[0].title, L"Gigbolt");
  StopEngine(TheApp().show);

  host.Project().tempo.SetBase(0.0, 4, 4);
  EnterPractisePage(TheApp());
  Click(Controls().practisePlayButton);
  ASSERT_EQ(catcher.Messages().size(), 2u);
  EXPECT_EQ(catcher.Messages()[1].text, L"Could not determine the BPM at the selected start position.");
  EXPECT_EQ(catcher.Messages()[1].title, L"KESTRYL");
}

// No song's region is in the project: the window says why the show cannot start, a phone gets no box.
TEST_F(RemoteRefusals, ASongWhoseRegionIsMissingIsRefusedWithItsReasonInTheWindowOnly) {
  const std::wstring reason =
      L"Song 1 is not in this project: restore its region or remove it from the setlist.";
  TheShow().setlist = Setlist{};
  ASSERT_TRUE(AddSong(TheShow().setlist, 7));
  ASSERT_TRUE(AddSong(TheShow().setlist, 8));
  EnterLivePage(TheApp());
  RedrawFromState();
  const std::wstring buttonBefore = TextOf(Controls().playSelectedButton);
  {
    MessageBoxCatcher catcher;
    Click(Controls().startShowButton);
    ASSERT_EQ(catcher.Messages().size(), 1u);
    EXPECT_EQ(catcher.Messages()[0].text, reason);
    EXPECT_EQ(catcher.Messages()[0].title, L"Gigbolt");
  }
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheInterface().liveTransport, LiveTransport::SELECTED) << "the live button stays as it was";
  EXPECT_EQ(TextOf(Controls().playSelectedButton), buttonBefore);

  peer::TcpPeer phone(TheRemoteServer()->Port());
  ASSERT_TRUE(phone.connected());
  const int windowsBefore = CountThreadWindows();
  MessageBoxCatcher catcher;
  SendFromPhone(phone, R"({"cmd":"LIVE_START_SHOW"})", 3);
  EXPECT_TRUE(catcher.Messages().empty());
  EXPECT_EQ(CountThreadWindows(), windowsBefore);
  EXPECT_FALSE(TheShow().live.playing);
}

// The click is written before the run starts; a temporary folder that takes no file refuses the run,
// and the window says what to mend while a phone's request stays silent.
TEST_F(RemoteRefusals, AClickThatCannotBeWrittenIsExplainedInTheWindowOnly) {
  ScopedTempFolder parent;
  ScopedTempFolder missing(parent.Path() / "not-there");
  MessageBoxCatcher catcher;
  TheInterface().practiseRegionId = 1;
  EnterPractisePage(TheApp());
  RedrawFromState();
  if (TheInterface().preCountBeats != 4) Click(Controls().preCount4Button);
  ASSERT_EQ(TheInterface().preCountBeats, 4);
  peer::TcpPeer phone(TheRemoteServer()->Port());
  ASSERT_TRUE(phone.connected());
  SendFromPhone(phone, R"({"cmd":"PRACTISE_PLAY"})", 1);
  EXPECT_FALSE(ThePractise().active);
  EXPECT_EQ(LastCountInFailure(TheApp().practise.countIn), CountInFailure::TempFolder);
  EXPECT_TRUE(catcher.Messages().empty());

  Click(Controls().practisePlayButton);
  EXPECT_FALSE(ThePractise().active);
  ASSERT_EQ(catcher.Messages().size(), 1u);
  EXPECT_EQ(catcher.Messages()[0].text, L"The count-in click could not be written to the temporary folder.");
  EXPECT_EQ(catcher.Messages()[0].title, L"KESTRYL");
}

}  // namespace
