/*
 * Checks how the setlist, the show's length and its progress travel between TheShow() and the
 * texts kept in the host project. Most tests put raw texts in with Store or call a save function,
 * run LoadSetlist or LoadProjectState, then compare the result in the short notation of Describe:
 * "3* P 5" is region 3 with auto-start, a pause, then region 5. Writes, Stored and ReadsOf show
 * what reached the host. The host and TheShow() are shared within a test, so table-driven tests
 * overwrite or clear what an earlier case left before they load again.
 */
#include "support/app_access.h"
#include "show/persistence.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "host/host_api.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "support/module_host_fixture.h"
#include "support/setlist_text.h"

namespace {

// A project whose regions 1 to 9 are all there, so that only the stored texts decide a load.
class Persistence : public ModuleHostFixture {
 protected:
  // The base SetUp has to run first, because the regions are added to the host's project
  // afterwards.
  void SetUp() override {
    ModuleHostFixture::SetUp();
    // Regions start 300 seconds apart and last 240, so they don't overlap: region 3 runs from 600
    // to 840.
    for (int n = 1; n <= 9; ++n)
      host.Project().AddRegion(n, "Song " + std::to_string(n), (n - 1) * 300.0, (n - 1) * 300.0 + 240.0);
  }
};
using Keys = std::map<std::string, std::string>;

// Runs the test body under a C locale whose decimal separator is a comma, as a host process may.
class CommaLocale {
 public:
  // Tries the Windows and POSIX spellings in turn and stops at the first one installed. If none
  // is, the locale stays as it was and Active() returns false.
  CommaLocale() {
    // A null name asks for the current locale without changing it. The returned text may be
    // overwritten by the next setlocale call, so it is copied into previous_ before the loop.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    previous_ = previous != nullptr ? previous : "C";
    for (const char* name : {"German_Germany.1252", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = true;
        break;
      }
  }
  // The locale belongs to the whole process, so it is put back even when a test leaves early
  // through a skip or a failed ASSERT.
  ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool Active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

// Pins the stored format: the count comes first, then region, type and auto-start for each entry
// in list order. A pause is written as region -1 with flag 0. The current index is not among the
// texts, which is why the loaded list starts at 0.
TEST_F(Persistence, ASetlistIsStoredAsTheExactTextsAndReadsBackIdentically) {
  const Setlist stored = SetlistFrom("3* P 5", 2);
  ASSERT_TRUE(SaveSetlist(stored));
  const std::vector<std::string> expected = {
      "Gigbolt,Setlist.Count,3",
      "Gigbolt,Setlist.Item.0.RegionID,3",
      "Gigbolt,Setlist.Item.0.Type,SONG",
      "Gigbolt,Setlist.Item.0.AutoStart,1",
      "Gigbolt,Setlist.Item.1.RegionID,-1",
      "Gigbolt,Setlist.Item.1.Type,PAUSE",
      "Gigbolt,Setlist.Item.1.AutoStart,0",
      "Gigbolt,Setlist.Item.2.RegionID,5",
      "Gigbolt,Setlist.Item.2.Type,SONG",
      "Gigbolt,Setlist.Item.2.AutoStart,0",
  };
  EXPECT_EQ(Writes(), expected);

  // The target already holds another list and index, so a load that appended to it or left it
  // alone would fail the checks below.
  Setlist loaded = SetlistFrom("9 8", 1);
  ASSERT_TRUE(LoadSetlist(loaded));
  EXPECT_EQ(Describe(loaded), "3* P 5");
  EXPECT_EQ(loaded.currentIndex, 0);
}

// A save writes the new count and its own entries but does not erase higher-numbered ones. After
// saving "6", item 2 still holds region 5, and the count of 1 is what keeps the load from picking
// it up.
TEST_F(Persistence, ShorterListsLeaveTheOldEntriesStoredButUnread) {
  ASSERT_TRUE(SaveSetlist(SetlistFrom("3 4 5")));
  ASSERT_TRUE(SaveSetlist(SetlistFrom("6")));
  EXPECT_EQ(Stored("Setlist.Count"), "1");
  EXPECT_EQ(Stored("Setlist.Item.2.RegionID"), "5");
  Setlist loaded;
  ASSERT_TRUE(LoadSetlist(loaded));
  EXPECT_EQ(Describe(loaded), "6");
}

// One row of the load table: the texts put into an emptied project, then the list and duration
// expected after the load. A duration of 2700 means the default was used rather than a stored
// value.
struct LoadCase {
  const char* name;
  Keys keys;
  const char* expectedList;
  double expectedDuration;
};

TEST_F(Persistence, LoadingTheProjectStateValidatesWhatWasStored) {
  const Keys threeSongs = {{"Setlist.Count", "3"},           {"Setlist.Item.0.RegionID", "3"},
                           {"Setlist.Item.0.Type", "SONG"},  {"Setlist.Item.1.RegionID", "-1"},
                           {"Setlist.Item.1.Type", "PAUSE"}, {"Setlist.Item.2.RegionID", "5"},
                           {"Setlist.Item.2.Type", "SONG"},  {"show_duration", "3600.000"}};
  // Builds a variation of the valid three-entry list. An empty text in changes removes that key,
  // which is how the table expresses a missing value; other texts replace or add one.
  auto with = [&](Keys changes) {
    Keys keys = threeSongs;
    for (const auto& change : changes) {
      if (change.second.empty())
        keys.erase(change.first);
      else
        keys[change.first] = change.second;
    }
    return keys;
  };
  // A positive count limits how many entries are tried, and unreadable ones within it are skipped.
  // A negative or unparsable count reads on until a region number is missing: with count "many"
  // and no region for item 1, the list is "3" although item 2 is stored. A missing count or a
  // count of 0 gives an empty list. An empty list also leaves the duration at 2700, even with 3600
  // stored.
  const LoadCase cases[] = {
      {"nothing stored", {}, "", 2700.0},
      {"a valid list and its duration", threeSongs, "3 P 5", 3600.0},
      {"count missing", with({{"Setlist.Count", ""}}), "", 2700.0},
      {"count negative: the entries present", with({{"Setlist.Count", "-1"}}), "3 P 5", 3600.0},
      {"count unparsable: the entries present", with({{"Setlist.Count", "many"}}), "3 P 5", 3600.0},
      {"count larger than the entries stored", with({{"Setlist.Count", "4"}}), "3 P 5", 3600.0},
      {"count 0: the duration is not read", with({{"Setlist.Count", "0"}}), "", 2700.0},
      {"count smaller than the entries stored", with({{"Setlist.Count", "1"}}), "3", 3600.0},
      {"a missing region number is skipped, the entries after it read",
       with({{"Setlist.Item.0.RegionID", ""}}), "P 5", 3600.0},
      {"without a count that reads, a missing region number ends the list",
       with({{"Setlist.Count", "many"}, {"Setlist.Item.1.RegionID", ""}}), "3", 3600.0},
      {"a negative song number is skipped", with({{"Setlist.Item.2.RegionID", "-3"}}), "3 P", 3600.0},
      {"a song number 0 is a region like any other", with({{"Setlist.Item.2.RegionID", "0"}}), "3 P 0",
       3600.0},
      {"a song number unparsable is skipped", with({{"Setlist.Item.0.RegionID", "x3"}}), "P 5", 3600.0},
      {"a song number beyond an int is skipped", with({{"Setlist.Item.2.RegionID", "99999999999"}}), "3 P",
       3600.0},
      {"a pause's unreadable number does not matter", with({{"Setlist.Item.1.RegionID", "x"}}), "3 P 5",
       3600.0},
      {"a lower-case pause is a song numbered -1, skipped", with({{"Setlist.Item.1.Type", "pause"}}), "3 5",
       3600.0},
      {"a lower-case pause with a number is that song",
       with({{"Setlist.Item.1.Type", "pause"}, {"Setlist.Item.1.RegionID", "4"}}), "3 4 5", 3600.0},
      {"nothing readable: an empty list, the duration not read",
       with({{"Setlist.Item.0.RegionID", "x"},
             {"Setlist.Item.1.Type", "SONG"},
             {"Setlist.Item.2.RegionID", "y5"}}),
       "", 2700.0},
      {"a missing type means a song", with({{"Setlist.Item.2.Type", ""}}), "3 P 5", 3600.0},
      {"a pause keeps no region number or flag",
       with({{"Setlist.Item.1.RegionID", "7"}, {"Setlist.Item.1.AutoStart", "1"}}), "3 P 5", 3600.0},
      {"auto-start after a pause is cleared",
       with({{"Setlist.Item.0.AutoStart", "1"}, {"Setlist.Item.2.AutoStart", "1"}}), "3* P 5", 3600.0},
      {"auto-start is any non-zero integer",
       with({{"Setlist.Item.0.AutoStart", "2"},
             {"Setlist.Item.1.Type", "SONG"},
             {"Setlist.Item.1.RegionID", "4"},
             {"Setlist.Item.2.AutoStart", "yes"}}),
       "3* 4 5", 3600.0},
      {"duration abc", with({{"show_duration", "abc"}}), "3 P 5", 2700.0},
      {"duration -5", with({{"show_duration", "-5"}}), "3 P 5", 2700.0},
      {"duration 0", with({{"show_duration", "0"}}), "3 P 5", 2700.0},
      {"duration infinite", with({{"show_duration", "inf"}}), "3 P 5", 2700.0},
      {"duration with trailing text", with({{"show_duration", "1800.5 seconds"}}), "3 P 5", 1800.5},
      {"duration missing", with({{"show_duration", ""}}), "3 P 5", 2700.0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.Project().extState.clear();
    for (const auto& key : c.keys) Store(key.first, key.second);
    // The show starts from a list, index and duration that no row expects, so a passing row proves
    // that the load replaced all three, including when nothing is stored.
    TheShow().setlist = SetlistFrom("8 9", 1);
    TheShow().clock.durationSeconds = 1234.0;
    LoadProjectState(TheShow());
    EXPECT_EQ(Describe(TheShow().setlist), c.expectedList);
    // An empty list has no current entry, which is expressed as -1; otherwise the load selects the
    // first one.
    EXPECT_EQ(TheShow().setlist.currentIndex, TheShow().setlist.items.empty() ? -1 : 0);
    EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, c.expectedDuration);
  }
}

// A doctored or damaged stored list keeps what can be read through the load, the next edit and its
// save, so the band's running order is not overwritten by an empty one.
TEST_F(Persistence, TheReadableEntriesOfADamagedListSurviveAnEditAndItsSave) {
  struct Variant {
    const char* name;
    Keys keys;
    const char* expectedList;
  };
  // Items 0 and 2 have no type on purpose, so these variants also rely on a missing type being
  // read as a song.
  const Keys entries = {{"Setlist.Item.0.RegionID", "3"},
                        {"Setlist.Item.1.RegionID", "-1"},
                        {"Setlist.Item.1.Type", "PAUSE"},
                        {"Setlist.Item.2.RegionID", "5"},
                        {"Setlist.Item.0.AutoStart", "1"}};
  // Changes are applied after the count and on a copy, so the variants don't affect one another.
  auto withCount = [&](const char* count, Keys changes = {}) {
    Keys keys = entries;
    keys["Setlist.Count"] = count;
    for (const auto& change : changes) keys[change.first] = change.second;
    return keys;
  };
  // The first five rows damage the count and must still yield all three entries, even for
  // 2147483647, the largest 32-bit int, and 99999999999, which exceeds it. The last two damage one
  // region number and lose that entry alone.
  const Variant variants[] = {
      {"count 4 with 3 entries", withCount("4"), "3* P 5"},
      {"count 2147483647", withCount("2147483647"), "3* P 5"},
      {"count -1", withCount("-1"), "3* P 5"},
      {"count NaN", withCount("NaN"), "3* P 5"},
      {"count 99999999999", withCount("99999999999"), "3* P 5"},
      {"region x", withCount("3", {{"Setlist.Item.0.RegionID", "x"}}), "P 5"},
      {"region 99999999999", withCount("3", {{"Setlist.Item.2.RegionID", "99999999999"}}), "3* P"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    host.Project().extState.clear();
    for (const auto& key : v.keys) Store(key.first, key.second);
    LoadProjectState(TheShow());
    // Stops here on a mismatch, since the edit and save below would then start from the wrong
    // list.
    ASSERT_EQ(Describe(TheShow().setlist), v.expectedList);
    ASSERT_TRUE(AddSong(TheShow().setlist, 7));
    ASSERT_TRUE(SaveSetlist(TheShow().setlist));
    Setlist reloaded;
    ASSERT_TRUE(LoadSetlist(reloaded));
    // The save renumbers what survived: for "region x" the list "P 5" gains song 7 and is stored
    // as items 0 to 2 with count 3, replacing the unreadable item 0. The reload therefore gives "P
    // 5 7".
    EXPECT_EQ(Describe(reloaded), v.expectedList + std::string(" 7"));
  }
}

// The load stops at kMaxSetlistItems, 500 here, so a huge stored count can neither grow the list
// past what editing permits nor cost half a million reads.
TEST_F(Persistence, AHugeStoredListReadsOnlyAsManyEntriesAsAnEditCouldMake) {
  const int stored = 500000;
  Store("Setlist.Count", std::to_string(stored));
  // Regions cycle through 1 to 9, which makes positions checkable: item 499 gets 499 % 9 + 1 = 5.
  for (int i = 0; i < stored; ++i)
    Store("Setlist.Item." + std::to_string(i) + ".RegionID", std::to_string(i % 9 + 1));
  // Discards the calls recorded so far, so that ReadsOf below counts what the load itself asked
  // for.
  host.ClearCalls();
  LoadProjectState(TheShow());
  ASSERT_EQ(TheShow().setlist.items.size(), static_cast<std::size_t>(kMaxSetlistItems));
  EXPECT_EQ(TheShow().setlist.items[499].regionId, 499 % 9 + 1);
  // Entry 500 is the first one past the limit, and it must not even be requested from the host.
  EXPECT_EQ(ReadsOf("Setlist.Item.500.RegionID"), 0);
  // Full: an edit that adds is refused, one that moves is saved as 500 entries.
  EXPECT_FALSE(AddSong(TheShow().setlist, 1));
  // Swaps the first two entries, regions 1 and 2, so the reloaded list begins 2, 1. That shows the
  // edited order was saved, not the old one left in place.
  ASSERT_TRUE(MoveItemDown(TheShow().setlist, 0));
  ASSERT_TRUE(SaveSetlist(TheShow().setlist));
  EXPECT_EQ(Stored("Setlist.Count"), "500");
  Setlist reloaded;
  ASSERT_TRUE(LoadSetlist(reloaded));
  ASSERT_EQ(reloaded.items.size(), 500u);
  EXPECT_EQ(reloaded.items[0].regionId, 2);
  EXPECT_EQ(reloaded.items[1].regionId, 1);
}

// Checks the reads themselves, because the resulting 2700 alone would not tell a duration that was
// skipped from one that was read and refused.
TEST_F(Persistence, AStoredCountOfZeroDoesNotReadTheDuration) {
  Store("Setlist.Count", "0");
  Store("show_duration", "3600.000");
  LoadProjectState(TheShow());
  EXPECT_EQ(ReadsOf("Setlist.Count"), 1);
  EXPECT_EQ(ReadsOf("show_duration"), 0);
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 2700.0);
}

// A region deleted or renumbered in the project must not cost the band its running order: the entry
// stays (shown as "Song n", skipped by playback) and the next save writes it back unchanged.
TEST_F(Persistence, SongsWhoseRegionIsMissingAreKeptWithTheDuration) {
  // Region 5 is gone before the first save, so saving as well as loading has to accept an entry
  // whose region does not exist.
  host.Project().DeleteRegion(5);
  ASSERT_TRUE(SaveSetlist(SetlistFrom("3* P 5 7*")));
  ASSERT_TRUE(SaveShowDuration(TheShow().clock, 3600.0));

  LoadProjectState(TheShow());
  EXPECT_EQ(Describe(TheShow().setlist), "3* P 5 7*");
  EXPECT_EQ(TheShow().setlist.currentIndex, 0);
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 3600.0);

  for (int n = 1; n <= 9; ++n) host.Project().DeleteRegion(n);  // no regions left at all
  // With no region left, the load still takes the list from the stored texts alone. Dropping
  // unknown regions here would empty the list, and the next save would store that loss.
  LoadProjectState(TheShow());
  EXPECT_EQ(Describe(TheShow().setlist), "3* P 5 7*");
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 3600.0);

  host.ClearCalls();
  ASSERT_TRUE(SaveSetlist(TheShow().setlist));
  EXPECT_EQ(Stored("Setlist.Count"), "4");
  EXPECT_EQ(Stored("Setlist.Item.2.RegionID"), "5");
  EXPECT_EQ(Stored("Setlist.Item.3.AutoStart"), "1");
}

// The engine holds a pointer to a setlist, here a local one that ends with the test. Loading must
// point it back at the module's own list and clear what was playing or queued, since those regions
// belong to the list before the load.
TEST_F(Persistence, LoadingResetsTheLiveEngineOntoTheModulesSetlist) {
  Setlist other;
  TheShow().live.setlist = &other;
  // Each field gets a value unlike its idle one, so the checks below can tell a reset from a field
  // that was left untouched.
  TheShow().live.playing = true;
  TheShow().live.regionId = 4;
  TheShow().live.regionEnd = 90.0;
  TheShow().live.nextQueued = true;
  TheShow().live.queuedRegionId = 5;
  LoadProjectState(TheShow());
  EXPECT_EQ(TheShow().live.setlist, &TheShow().setlist);
  EXPECT_FALSE(TheShow().live.playing);
  EXPECT_EQ(TheShow().live.regionId, -1);
  EXPECT_DOUBLE_EQ(TheShow().live.regionEnd, 0.0);
  EXPECT_FALSE(TheShow().live.nextQueued);
  EXPECT_EQ(TheShow().live.queuedRegionId, -1);
}

// The five texts are written as status, start, finish, current and duration. The times are
// milliseconds too large for 32 bits and must come out as full integers.
TEST_F(Persistence, TheShowStateIsWrittenInOrderWithThreeDecimals) {
  TheShow().clock.status = ShowStatus::LIVE;
  TheShow().clock.startMs = 1766000000000;
  TheShow().clock.finishMs = 0;
  TheShow().clock.currentIndex = 2;
  TheShow().clock.durationSeconds = 2700.0;
  ASSERT_TRUE(SaveShowState(TheShow().clock));
  const std::vector<std::string> expected = {"Gigbolt,show_status,LIVE", "Gigbolt,show_start,1766000000000",
                                             "Gigbolt,show_finish,0", "Gigbolt,show_current,2",
                                             "Gigbolt,show_duration,2700.000"};
  EXPECT_EQ(Writes(), expected);

  TheShow().clock.status = ShowStatus::FINISHED;
  TheShow().clock.finishMs = 1766000900123;
  TheShow().clock.currentIndex = -1;
  // The fraction 0.0625 is one sixteenth, which a double holds exactly, so this is a true tie
  // between .062 and .063 and not a matter of representation error.
  TheShow().clock.durationSeconds = 5400.0625;
  host.ClearCalls();
  ASSERT_TRUE(SaveShowState(TheShow().clock));
  EXPECT_EQ(Stored("show_status"), "FINISHED");
  EXPECT_EQ(Stored("show_finish"), "1766000900123");
  EXPECT_EQ(Stored("show_current"), "-1");
  EXPECT_EQ(Stored("show_duration"), "5400.062");  // rounded to even like "%.3f"
}

// A show resumes as LIVE or FINISHED if its status reads, its start is not 0 and its current song
// lies within the list. Otherwise it falls back to PREPARED at the first entry, as with current 7
// in a list of three.
TEST_F(Persistence, AShowStoredLiveOrFinishedComesBackWithItsSongAndPlayedMarks) {
  struct Case {
    const char* what;
    const char* status;
    const char* start;
    const char* current;
    ShowStatus expected;
    int currentIndex;
    std::set<int> played;
  };
  const Case cases[] = {
      {"live", "LIVE", "1766000000000", "2", ShowStatus::LIVE, 2, {0, 1}},
      {"finished", "FINISHED", "1766000000000", "1", ShowStatus::FINISHED, 1, {0, 1}},
      {"live without a start", "LIVE", "0", "2", ShowStatus::PREPARED, 0, {}},
      {"a current song beyond the list", "LIVE", "1766000000000", "7", ShowStatus::PREPARED, 0, {}},
      {"a status that does not read", "ROCKING", "1766000000000", "1", ShowStatus::PREPARED, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The project is not cleared between cases; each one writes the same keys again, so no text
    // from the case before survives.
    Store("Setlist.Count", "3");
    for (const char* i : {"0", "1", "2"}) Store((std::string("Setlist.Item.") + i + ".RegionID").c_str(), i);
    Store("show_status", c.status);
    Store("show_start", c.start);
    Store("show_finish", "1766000600000");
    Store("show_current", c.current);
    Store("show_played", "0,1,x,9");  // what does not read, or lies beyond the list, is passed over
    LoadProjectState(TheShow());
    EXPECT_EQ(TheShow().clock.status, c.expected);
    EXPECT_EQ(TheShow().setlist.currentIndex, c.currentIndex);
    // Start time and played marks are checked for resumed shows; the PREPARED rows are judged by
    // status and current entry.
    if (c.expected != ShowStatus::PREPARED) {
      EXPECT_EQ(TheShow().clock.startMs, 1766000000000);
      EXPECT_EQ(StoredPlayedMarks(TheShow().setlist), c.played);
    }
    // Returns the clock to its defaults, so a LIVE or FINISHED status can't carry over and make
    // the next case pass or fail by itself.
    TheShow().clock = ShowClock{};
  }
}

// Old marks must not outlive the show they belong to, or a later load would show songs of the new
// show as already played.
TEST_F(Persistence, ANewShowOverwritesTheMarksAnEarlierOneLeftStored) {
  Store("Setlist.Count", "2");
  Store("Setlist.Item.0.RegionID", "1");
  Store("Setlist.Item.1.RegionID", "2");
  Store("show_status", "PREPARED");
  Store("show_current", "0");
  Store("show_played", "0,1");
  host.Project().AddRegion(1, "One", 0.0, 10.0);
  host.Project().AddRegion(2, "Two", 10.0, 20.0);
  LoadProjectState(TheShow());
  // The show has to be started first, because SaveShowProgress writes nothing while the status is
  // PREPARED.
  ASSERT_TRUE(StartShow(TheShow()));
  // With no songs played, the key ends up absent rather than holding an empty text.
  SaveShowProgress(TheShow(), {});
  EXPECT_FALSE(Stored("show_played").has_value()) << "the old marks are gone";
  EXPECT_EQ(Stored("show_current"), "0");
  StopEngine(TheShow());
}

// Covers both conditions that suppress a write: a show not yet started, and progress equal to what
// was stored last.
TEST_F(Persistence, ProgressIsStoredOnlyForAStartedShowAndOnlyWhenItChanged) {
  Store("Setlist.Count", "3");
  for (const char* i : {"0", "1", "2"}) Store((std::string("Setlist.Item.") + i + ".RegionID").c_str(), i);
  LoadProjectState(TheShow());
  host.ClearCalls();
  SaveShowProgress(TheShow(), {0});
  EXPECT_TRUE(Writes().empty()) << "nothing for a PREPARED show";
  // The status is set directly, which meets the condition for saving without starting the engine.
  TheShow().clock.status = ShowStatus::LIVE;
  // The stored current song is expected to follow the setlist's index, set here to 2.
  TheShow().setlist.currentIndex = 2;
  SaveShowProgress(TheShow(), {0, 1});
  EXPECT_EQ(Stored("show_current"), "2");
  EXPECT_EQ(Stored("show_played"), "0,1");
  // Forgets the writes of the first save, so the same progress saved again is judged on its own.
  host.ClearCalls();
  SaveShowProgress(TheShow(), {0, 1});
  EXPECT_TRUE(Writes().empty()) << "unchanged";
}

// A refused length returns false, leaves the clock at its 2700 seconds and writes nothing. An
// accepted one changes both the clock and the project.
TEST_F(Persistence, TheShowDurationSettingRefusesLengthsNotAboveZero) {
  for (double refused : {0.0, -5.0}) {
    EXPECT_FALSE(SaveShowDuration(TheShow().clock, refused));
    EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 2700.0);
  }
  EXPECT_TRUE(Writes().empty());
  ASSERT_TRUE(SaveShowDuration(TheShow().clock, 3600.0));
  // This setting is written with six decimals, whereas SaveShowState writes the same key with
  // three. Both forms have to load.
  EXPECT_EQ(Writes(), std::vector<std::string>{"Gigbolt,show_duration,3600.000000"});
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 3600.0);
}

TEST_F(Persistence, NumbersIgnoreTheProcessLocale) {
  // Must exist before any number is formatted or parsed, and stays in force until the test ends.
  CommaLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // A fraction is needed to expose the separator: formatting that followed the locale would give
  // "2700,250000".
  ASSERT_TRUE(SaveShowDuration(TheShow().clock, 2700.25));
  EXPECT_EQ(Stored("show_duration"), "2700.250000");
  ASSERT_TRUE(SaveShowState(TheShow().clock));
  EXPECT_EQ(Stored("show_duration"), "2700.250");
  // The duration is read only when the loaded list has an entry, so one song has to be stored for
  // the next check to mean anything.
  ASSERT_TRUE(SaveSetlist(SetlistFrom("3")));
  // Parsing that followed the locale would stop at the point and yield 0, which is refused, so the
  // clock would show 2700 instead of 0.8.
  Store("show_duration", "0.8");
  LoadProjectState(TheShow());
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 0.8);
}

// Guards against caching: texts changed in the project between two calls, behind the module's
// back, must show up in the next load.
TEST_F(Persistence, EveryReadAndWriteGoesToTheHostAtTheMomentOfTheCall) {
  Store("Setlist.Count", "1");
  Store("Setlist.Item.0.RegionID", "3");
  Setlist loaded;
  ASSERT_TRUE(LoadSetlist(loaded));
  EXPECT_EQ(Describe(loaded), "3");

  Store("Setlist.Count", "2");
  Store("Setlist.Item.1.RegionID", "4");
  Store("Setlist.Item.1.AutoStart", "1");
  ASSERT_TRUE(LoadSetlist(loaded));
  EXPECT_EQ(Describe(loaded), "3 4*");
  // One read of the count for each of the two loads, so the second did not reuse the first one's
  // answer.
  EXPECT_EQ(ReadsOf("Setlist.Count"), 2);

  Store("show_duration", "1800");
  LoadProjectState(TheShow());
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 1800.0);
  Store("show_duration", "4500");
  LoadProjectState(TheShow());
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 4500.0);

  // A write lands in the project at once, and the next read sees what the project holds then.
  ASSERT_TRUE(SaveSetlist(SetlistFrom("6 7")));
  EXPECT_EQ(Stored("Setlist.Item.1.RegionID"), "7");
  // Changes the text after the module saved 7, so a load answering from what it last wrote would
  // give "6 7".
  Store("Setlist.Item.1.RegionID", "8");
  ASSERT_TRUE(LoadSetlist(loaded));
  EXPECT_EQ(Describe(loaded), "6 8");
}

// The list has to be in place before the timer is registered, so that no timer callback can run on
// a show that is not loaded yet.
TEST_F(Persistence, TheModuleLoadsTheStoredSetlistAtStartUpBeforeItRegistersItsTimer) {
  Store("Setlist.Count", "2");
  Store("Setlist.Item.0.RegionID", "3");
  Store("Setlist.Item.1.RegionID", "-1");
  Store("Setlist.Item.1.Type", "PAUSE");
  Store("show_duration", "3000.000000");
  ClearHostApi();
  // Clears the record so that the first project read found below comes from the module's start-up.
  host.ClearCalls();
  ASSERT_TRUE(LoadModule());
  EXPECT_EQ(Describe(TheShow().setlist), "3 P");
  EXPECT_DOUBLE_EQ(TheShow().clock.durationSeconds, 3000.0);

  int firstRead = -1;
  int timerRegistration = -1;
  const std::vector<standin::HostCall>& calls = host.Calls();
  // Keeps the index of the first project read and of the last timer registration; their positions
  // in the call record give the order.
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    if (firstRead < 0 && calls[static_cast<std::size_t>(i)].name == "GetProjExtState") firstRead = i;
    if (calls[static_cast<std::size_t>(i)].name == "Register" &&
        calls[static_cast<std::size_t>(i)].args == "timer")
      timerRegistration = i;
  }
  // Both calls must have been found before they are compared: a missing read would leave -1, which
  // is less than any registration index and would let the order check pass.
  ASSERT_GE(firstRead, 0);
  ASSERT_GE(timerRegistration, 0);
  EXPECT_LT(firstRead, timerRegistration);
}

}  // namespace
