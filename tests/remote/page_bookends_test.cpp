// What the phone page is sent of the ready check and the show report, and its command for a fix.
#include "remote/page_bookends.h"

#include <gtest/gtest.h>

#include <string>

#include "app/interface_state.h"
#include "app/operations.h"
#include "app/ready_check.h"
#include "remote/commands.h"
#include "remote/state_message.h"
#include "show/live_engine.h"
#include "show/show_state.h"
#include "support/app_access.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"

namespace {

class PageBookendsTest : public HostFixture {
 protected:
  void SetUp() override {
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.Project().AddRegion(1, "Opener", 0.0, 6.0);
    host.Project().AddRegion(2, "Closer", 6.0, 12.0);
    host.Project().AddTrack("Keys", 0, true);
    ASSERT_TRUE(LoadModule());
    Tick();  // the first tick meets the project
    TheShow().setlist = SetlistFrom("1 2");
    TheShow().clock.durationSeconds = 12.0;
    host.SetRepeat(true);
    RereadReadyCheck(TheApp());
  }

  // The page's field `key` of a view built now, as its JSON text.
  std::string Field(const std::string& key) {
    const SharedPageView view = TheRemoteControl().GatherPageView();
    for (const PageField& f : view->fields)
      if (key == f.key) return f.value;
    return "missing";
  }
};

TEST_F(PageBookendsTest, BeforeTheShowThePageGetsTheCheckAndAfterItTheReport) {
  EXPECT_EQ(Field("ready.read"), "true");
  EXPECT_EQ(Field("ready.headline"), R"("READY CHECK: 2 THINGS TO LOOK AT")");
  EXPECT_EQ(Field("ready.lines"), R"("1 track muted: Keys\nRepeat is on")");
  EXPECT_EQ(Field("ready.fixes"), R"("1,5")");
  EXPECT_EQ(Field("report.csv"), R"("")");

  ASSERT_EQ(StartShowFromTheTop(TheApp()), std::nullopt);
  EXPECT_EQ(Field("ready.lines"), R"("")");  // not during the show
  RunMs(2000);
  EndTheShow(TheApp());
  const std::string csv = Field("report.csv");
  EXPECT_EQ(csv.rfind("\"Entry,Song,", 0), 0u) << csv;
  EXPECT_NE(Field("report.summary").find("SONGS PLAYED: 1 OF 2"), std::string::npos);
  // The project was never saved: the download still has a name.
  EXPECT_EQ(Field("report.file"), R"("show-report.csv")");
}

TEST_F(PageBookendsTest, AFixFromThePageObeysTheMusicRule) {
  ASSERT_TRUE(PlayCurrent(TheShow()));
  host.SetRepeat(true);
  HandleRemoteCommand(R"({"cmd":"READY_FIX","fix":5})");
  EXPECT_TRUE(host.RepeatOn());
  StopEngine(TheShow());
  for (const char* line : {R"({"cmd":"READY_FIX","fix":0})", R"({"cmd":"READY_FIX","fix":8})",
                           R"({"cmd":"READY_FIX","fix":-1})", R"({"cmd":"READY_FIX"})"})
    HandleRemoteCommand(line);
  EXPECT_TRUE(host.RepeatOn());
  EXPECT_TRUE(host.Project().Track(0).mute);
  HandleRemoteCommand(R"({"cmd":"READY_FIX","fix":5})");
  EXPECT_FALSE(host.RepeatOn());
  HandleRemoteCommand(R"({"cmd":"READY_FIX","fix":1})");
  EXPECT_FALSE(host.Project().Track(0).mute);
  EXPECT_TRUE(TheInterface().ready.lines.empty());
}

}  // namespace
