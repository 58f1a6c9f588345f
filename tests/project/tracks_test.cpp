// The project's tracks as rows with folder indentation, and setting their mute and solo.
#include "project/tracks.h"

#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace {

class TracksTest : public HostFixture {
 protected:
  // Reads the rows anew for each call, so one loaded module serves all the cases below.
  std::vector<int> IndentLevels() {
    std::vector<int> levels;
    for (const BackingTrackRow& row : ListTrackRows()) levels.push_back(row.indentLevel);
    return levels;
  }
};

// A track's depth changes the level of the rows after it, not its own. With 1, 0, -1, 0 the level
// runs 0, 1, 1, 0: the closing track is still inside the folder. With 1, -2 the sum would be -1
// and is held at 0.
TEST_F(TracksTest, FolderDepthsGiveTheIndentOfTheRowsThatFollow) {
  struct Case {
    std::vector<int> depths;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {{1, 0, -1, 0}, {0, 1, 1, 0}},
      {{1, -2, 0}, {0, 1, 0}},  // closing more levels than are open stops at the top
      {{1, 1, -2, 0}, {0, 1, 2, 0}},
      {{-1, 0}, {0, 0}},
  };
  ASSERT_TRUE(LoadModule());
  for (const Case& c : cases) {
    standin::FakeProject& p = host.Project();
    while (p.TrackCount() > 0) p.RemoveTrack(0);
    for (int depth : c.depths) p.AddTrack("t", depth);
    EXPECT_EQ(IndentLevels(), c.levels);
  }
}

TEST_F(TracksTest, RowsCarryNameMuteSoloIndexAndDepth) {
  standin::FakeProject& p = host.Project();
  p.AddTrack("Drums", 1, true, 0);
  p.AddTrack("", 0, false, 2);
  p.AddTrack("Bass \xC3\xA9", -1, false, 1);
  ASSERT_TRUE(LoadModule());
  const std::vector<BackingTrackRow> rows = ListTrackRows();
  // The values are name, mute, solo, index, depth and indent. A host solo of 2 counts as solo just
  // like 1, an empty name gets the placeholder, and the UTF-8 bytes of the accented letter come
  // through unchanged.
  const std::vector<BackingTrackRow> expected = {
      {"Drums", true, false, 0, 1, 0},
      {"(UNNAMED TRACK)", false, true, 1, 0, 1},
      {"Bass \xC3\xA9", false, true, 2, -1, 1},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(TracksTest, TheOlderReadOnlyLookupIsUsedWhenTheNewerOneIsMissing) {
  standin::FakeProject& p = host.Project();
  p.AddTrack("Keys", 1, true, 1);
  // The functions on offer are changed before a load, which is when the module takes them up.
  host.Omit("GetSetMediaTrackInfo");
  host.Offer("GetMediaTrackInfo");
  ASSERT_TRUE(LoadModule());
  EXPECT_EQ(ListTrackRows(), (std::vector<BackingTrackRow>{{"Keys", true, true, 0, 1, 0}}));
  UnloadModule();

  host.Omit("GetMediaTrackInfo");
  ASSERT_TRUE(LoadModule());
  // With neither lookup left, the name still comes from the copying call, while mute, solo and
  // depth fall back to false, false and 0 although the track has all three set.
  EXPECT_EQ(ListTrackRows(), (std::vector<BackingTrackRow>{{"Keys", false, false, 0, 0, 0}}));
}

TEST_F(TracksTest, WithoutTheTrackFunctionsThereAreNoRows) {
  host.Project().AddTrack("Drums");
  const std::vector<std::vector<const char*>> omissions = {
      {"CountTracks"},
      {"GetTrack"},
      {"GetSetMediaTrackInfo", "GetSetMediaTrackInfo_String"},  // no way left to read a name
  };
  for (const std::vector<const char*>& names : omissions) {
    // In the last case two functions go together, because either of them alone is enough to read a
    // name.
    SCOPED_TRACE(names.front());
    for (const char* name : names) host.Omit(name);
    ASSERT_TRUE(LoadModule());
    EXPECT_TRUE(ListTrackRows().empty());
    UnloadModule();
    // Everything is offered again, so the next case lacks just its own functions.
    for (const char* name : names) host.Offer(name);
  }
}

// The copying call has no buffer size, so a long name is read through the host's own string; only a
// host without the pointer lookups is asked to copy, and then the name is as long as the host copies.
TEST_F(TracksTest, ALongNameReadsWholeThroughTheHostsOwnString) {
  const std::string longName(3000, 'n');
  host.Project().AddTrack(longName);
  ASSERT_TRUE(LoadModule());
  host.ClearCalls();
  ASSERT_EQ(ListTrackRows().size(), 1u);
  EXPECT_EQ(ListTrackRows()[0].name, longName);
  // Proves the name came through the pointer lookup; the copying call was not made even once.
  EXPECT_EQ(host.CallCount("GetSetMediaTrackInfo_String"), 0);
  UnloadModule();

  host.Omit("GetSetMediaTrackInfo");
  ASSERT_TRUE(LoadModule());
  const std::vector<BackingTrackRow> rows = ListTrackRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_GT(rows[0].name.size(), 0u);
  // How much the host copies is not fixed here, so the check accepts any non-empty beginning of
  // the name.
  EXPECT_EQ(rows[0].name, longName.substr(0, rows[0].name.size()));
  EXPECT_GT(host.CallCount("GetSetMediaTrackInfo_String"), 0);
  EXPECT_TRUE(host.Faults().empty());
}

TEST_F(TracksTest, MuteAndSoloReachTheTrackAndRefuseTracksThatDoNotExist) {
  standin::FakeProject& p = host.Project();
  for (const char* name : {"A", "B", "C"}) p.AddTrack(name);
  ASSERT_TRUE(LoadModule());
  EXPECT_TRUE(SetTrackMute(1, true));
  EXPECT_TRUE(p.Track(1).mute);
  EXPECT_TRUE(SetTrackSolo(2, true));
  EXPECT_EQ(p.Track(2).solo, 1);
  EXPECT_TRUE(SetTrackSolo(2, false));
  EXPECT_EQ(p.Track(2).solo, 0);

  host.ClearCalls();
  // With three tracks, index 5 is passed to the host, which has no such track, while -1 is refused
  // without asking. Neither reaches the call that would write a value.
  EXPECT_FALSE(SetTrackSolo(5, true));
  EXPECT_FALSE(SetTrackMute(-1, true));
  EXPECT_EQ(host.CallCount("GetSetMediaTrackInfo"), 0);
  EXPECT_EQ(host.CallsNamed("GetTrack").size(), 1u);  // only for index 5
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.Track(i).solo, 0);
    // Only the mute set on track 1 above may remain; the refused calls must not have touched
    // another track.
    EXPECT_EQ(p.Track(i).mute, i == 1);
  }
  EXPECT_TRUE(host.Faults().empty());
}

}  // namespace
