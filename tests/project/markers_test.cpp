// Songs (regions) and sections (markers) as the module reads them from the host, always afresh.
#include "project/markers.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "project/project_memory.h"
#include "support/app_access.h"
#include "support/host_fixture.h"

namespace {

// Checks how regions and markers are listed, matched to each other and looked up by number, and
// how long one reading of the project may be reused. MarkersTest goes through the loaded module
// and the fake host's project, changing the project between calls to see that the next list
// follows. ProjectViewTest loads no module: it plants its own CountProjectMarkers and
// EnumProjectMarkers3 in g_host, which answer from a table and count the enumerations. That count
// shows whether a ScopedProjectView answers from one shared reading, while calls outside a view
// read the host again.
class MarkersTest : public HostFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadModule()); }
  // The reading the module itself uses. No view is open on it in these tests, so each list comes
  // straight from the host.
  static ProjectReading& Reading() { return TheApp().project.reading; }

  // Keeps the order of the list, so the comparisons check order as well as membership.
  std::vector<double> MarkerPositionsIn(const Region& region) {
    std::vector<double> positions;
    for (const ProjectMarker& m : ListMarkersInRegion(Reading(), region)) positions.push_back(m.position);
    return positions;
  }
};

TEST_F(MarkersTest, RegionsCarryTheHostsNumberNameAndBoundsAndChangesAreSeenAtOnce) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(7, "Opener", 0.0, 10.0);
  p.AddMarker(1, "Intro", 0.0);
  p.AddRegion(3, "", 10.0, 10.0);  // empty name, not after its start: still listed
  std::vector<Region> regions = ListRegions(Reading());
  // The marker shares the enumeration with the two regions but must not be listed as one.
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].id, 7);
  EXPECT_EQ(regions[0].name, "Opener");
  EXPECT_EQ(regions[0].start, 0.0);
  EXPECT_EQ(regions[0].end, 10.0);
  EXPECT_EQ(regions[1].id, 3);
  EXPECT_EQ(regions[1].name, "");

  p.RenameRegion(7, "Renamed");
  p.MoveRegion(3, 12.0, 20.0);
  p.DeleteMarker(1);
  regions = ListRegions(Reading());
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].name, "Renamed");
  EXPECT_EQ(regions[1].start, 12.0);
  // Region 7 starts at 0.0, where marker 1 stood, so it is empty once that marker is deleted.
  EXPECT_TRUE(ListMarkersInRegion(Reading(), regions[0]).empty());
  p.DeleteRegion(7);
  EXPECT_FALSE(FindRegion(Reading(), 7).has_value());
}

TEST_F(MarkersTest, AMarkerBelongsFromTheRegionStartUpToButNotIncludingItsEnd) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "A", 10.0, 20.0);
  p.AddRegion(2, "B", 15.0, 25.0);  // overlaps A
  // A runs from 10.0 to 20.0 and B from 15.0 to 25.0. So 9.999 is in neither, 10.0 in A, 15.0 and
  // 19.999 in both, 20.0 in B alone, and 25.0, the end of B, in neither.
  const double positions[] = {9.999, 10.0, 15.0, 19.999, 20.0, 25.0};
  for (int i = 0; i < 6; ++i) p.AddMarker(i + 1, "m" + std::to_string(i), positions[i], 0x1000000 | i);
  const std::vector<Region> regions = ListRegions(Reading());
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(MarkerPositionsIn(regions[0]), (std::vector<double>{10.0, 15.0, 19.999}));
  EXPECT_EQ(MarkerPositionsIn(regions[1]), (std::vector<double>{15.0, 19.999, 20.0}));

  const std::vector<ProjectMarker> inA = ListMarkersInRegion(Reading(), regions[0]);
  // The first marker in A is the one at 10.0, made with i = 1: number 2, name m1, color 0x1000001.
  EXPECT_EQ(inA[0].id, 2);
  EXPECT_EQ(inA[0].name, "m1");
  EXPECT_EQ(inA[0].color, 0x1000001);
}

TEST_F(MarkersTest, EntriesTheHostCannotGiveAreSkippedWithoutEndingTheList) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "First", 0.0, 10.0);
  p.AddMarker(1, "", 5.0);
  p.AddRegion(2, "Second", 10.0, 20.0);
  p.AddMarker(2, "Chorus", 12.0);
  // Places 1 and 2 of the enumeration get no answer. A reader that stopped at the first of them
  // would lose Second and Chorus.
  p.AddEnumerationGap(1);
  p.AddEnumerationGap(2);
  const std::vector<Region> regions = ListRegions(Reading());
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[1].name, "Second");
  const std::vector<ProjectMarker> first = ListMarkersInRegion(Reading(), regions[0]);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "");  // an empty name stays empty
  EXPECT_EQ(ListMarkersInRegion(Reading(), regions[1]).size(), 1u);
}

TEST_F(MarkersTest, MarkersWithoutRegionsMakeNoSongs) {
  host.Project().AddMarker(1, "Alone", 3.0);
  EXPECT_TRUE(ListRegions(Reading()).empty());
}

// Region 5 exists twice. Later is added first but starts at 30.0; Earlier starts at 0.0 and is the
// one expected, so order in time decides, not order of adding.
TEST_F(MarkersTest, TheFirstRegionWithANumberIsTheOneFound) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(5, "Later", 30.0, 40.0);
  p.AddRegion(5, "Earlier", 0.0, 10.0);
  p.AddRegion(6, "Other", 10.0, 20.0);
  const std::optional<Region> found = FindRegion(Reading(), 5);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->name, "Earlier");
  EXPECT_FALSE(FindRegion(Reading(), 4).has_value());
}

// The reading a ScopedProjectView shares, against the host's own answers, entry by entry.
struct ServedEntry {
  bool isRegion;
  double position;
  double end;
  const char* name;  // null: the host gives no name
  // Regions and markers are numbered apart, and a number may repeat: the table has two regions and
  // a marker numbered 5.
  int number;
  int color;
  bool gap;  // the host answers 0 for this index
};

// The functions planted in g_host are plain function pointers and cannot capture the fixture, so
// the table lives in a static that they can reach. It outlasts a test, and SetUp fills it anew.
std::vector<ServedEntry>& Served() {
  static std::vector<ServedEntry> entries;
  return entries;
}

// Goes up by one with each call of CountProjectMarkers, so it tells how often the project was
// read. Tests set it back to 0 to count a stretch of their own.
int& Enumerations() {
  static int count = 0;
  return count;
}

class ProjectViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHostApi();
    Enumerations() = 0;
    // NaN fails every range comparison: a marker placed there belongs to no region, and a region
    // starting there holds no marker, though it is still listed.
    const double nan = std::nan("");
    // Besides the gap and the NaN entries, the table holds missing names, an overlapping region, a
    // region of zero length at 10.0 and the repeated number 5, whose entry at 30.0 comes before
    // the one at 0.0.
    Served() = {
        {true, 0.0, 10.0, "Opener", 7, 0, false},   {false, 0.0, 0.0, "Intro", 1, 0x1000001, false},
        {false, 5.0, 0.0, nullptr, 2, 0, false},    {true, 5.0, 35.0, "Overlap", 9, 0, false},
        {false, 9.999, 0.0, "Pre", 3, 0, false},    {false, 0.0, 0.0, "never given", 99, 0, true},
        {true, 10.0, 10.0, nullptr, 3, 0, false},   {false, 10.0, 0.0, "Verse", 4, 0x1000002, false},
        {false, nan, 0.0, "Unplaced", 5, 0, false}, {true, 30.0, 40.0, "Later", 5, 0, false},
        {false, 30.0, 0.0, "Chorus", 6, 0, false},  {true, 0.0, 10.0, "Earlier", 5, 0, false},
        {false, 35.0, 0.0, "Bridge", 7, 0, false},  {true, nan, 20.0, "Unbounded", 11, 0, false},
        {false, 40.0, 0.0, "End", 8, 0, false},
    };
    g_host.CountProjectMarkers = [](ReaProject*, int* markers, int* regions) {
      // Counted here rather than in EnumProjectMarkers3, which is called once per index and not
      // once per reading.
      ++Enumerations();
      int m = 0;
      int r = 0;
      // The gap is counted as a marker, giving 9 markers and 6 regions. The total of 15 therefore
      // matches the indexes to ask for, including the one that gets no answer.
      for (const ServedEntry& e : Served()) (e.isRegion ? r : m) += 1;
      *markers = m;
      *regions = r;
      return m + r;
    };
    g_host.EnumProjectMarkers3 = [](ReaProject*, int index, bool* isRegion, double* position, double* end,
                                    const char** name, int* number, int* color) {
      if (index < 0 || index >= static_cast<int>(Served().size())) return 0;
      const ServedEntry& e = Served()[static_cast<std::size_t>(index)];
      // Returns before writing the outputs, so a caller that ignored the 0 would go on with
      // whatever its variables held.
      if (e.gap) return 0;
      *isRegion = e.isRegion;
      *position = e.position;
      *end = e.end;
      *name = e.name;
      *number = e.number;
      *color = e.color;
      // One more than the index, so that index 0 also gives a nonzero answer and differs from a
      // refusal.
      return index + 1;
    };
  }
  // g_host is global; functions left in it would answer the next test from this table.
  void TearDown() override { ClearHostApi(); }
  ProjectReading& Reading() { return reading_; }

  // Comparing as text lets an entry with a NaN bound equal itself, which comparing the doubles
  // would not.
  static std::string Text(const Region& r) {
    return std::to_string(r.id) + " " + r.name + " " + std::to_string(r.start) + " " + std::to_string(r.end);
  }
  static std::string Text(const ProjectMarker& m) {
    return std::to_string(m.id) + " " + m.name + " " + std::to_string(m.position) + " " +
           std::to_string(m.color);
  }
  template <typename T>
  static std::vector<std::string> Texts(const std::vector<T>& items) {
    std::vector<std::string> texts;
    for (const T& item : items) texts.push_back(Text(item));
    return texts;
  }

  // Every list and lookup the module makes, as text.
  std::vector<std::string> Everything() {
    std::vector<std::string> all = Texts(ListRegions(Reading()));
    std::vector<Region> asked = ListRegions(Reading());
    // A region the host does not list still has to be answered by its bounds: 9.0 to 31.0 takes in
    // the markers at 9.999, 10.0 and 30.0.
    asked.push_back(Region{42, "not in the project", 9.0, 31.0});
    for (const Region& region : asked) {
      all.push_back("in " + Text(region));
      for (const std::string& m : Texts(ListMarkersInRegion(Reading(), region))) all.push_back(m);
    }
    // 5 is the repeated number, 4 belongs to a marker but to no region, and -1 to nothing.
    for (const int id : {7, 3, 5, 9, 11, 4, -1}) {
      const std::optional<Region> found = FindRegion(Reading(), id);
      all.push_back("find " + std::to_string(id) + ": " + (found ? Text(*found) : "none"));
    }
    return all;
  }

 private:
  ProjectReading reading_;
};

TEST_F(ProjectViewTest, AnswersEveryListAndLookupAsTheHostDoesFromOneEnumeration) {
  const std::vector<std::string> fresh = Everything();
  // Without a view the same questions take several readings, which gives the single one below its
  // meaning.
  ASSERT_GT(Enumerations(), 1);
  Enumerations() = 0;
  {
    ScopedProjectView view(Reading());
    EXPECT_EQ(Everything(), fresh);
    EXPECT_EQ(Texts(view.Regions()), Texts(ListRegions(Reading())));
  }
  EXPECT_EQ(Enumerations(), 1);
}

TEST_F(ProjectViewTest, TheReadingEndsWithTheOutermostScopeAndTheNextOneIsFresh) {
  {
    ScopedProjectView outer(Reading());
    // The first question makes the reading, so the rename further down comes too late for it.
    ASSERT_EQ(ListRegions(Reading()).size(), 6u);
    {
      ScopedProjectView inner(Reading());
      Served()[0].name = "Renamed";
      EXPECT_EQ(ListRegions(Reading())[0].name, "Opener") << "one reading for the whole scope";
    }
    EXPECT_EQ(FindRegion(Reading(), 7)->name, "Opener") << "an inner scope does not end the reading";
    EXPECT_EQ(Enumerations(), 1);
  }
  EXPECT_EQ(ListRegions(Reading())[0].name, "Renamed");
  {
    ScopedProjectView next(Reading());
    // The entry goes after the view is opened, yet the lookup already misses it: the reading is
    // made at the first question, not when the scope starts. The marker numbered 7 must not be
    // taken for the region.
    Served().erase(Served().begin());
    EXPECT_FALSE(FindRegion(Reading(), 7).has_value());
  }
}

// Each reading is its own: a view serves only the reading it is given, and forgetting the project
// followed leaves a reading a view holds as it is.
TEST_F(ProjectViewTest, AViewServesTheReadingItIsGivenAndOutlivesForgettingTheProject) {
  // No view is opened on this one, so it must not profit from the view on the fixture's reading.
  ProjectReading other;
  {
    const ScopedProjectView view(Reading());
    ASSERT_EQ(ListRegions(Reading()).size(), 6u);
    Served()[0].name = "Renamed";
    EXPECT_EQ(ListRegions(other)[0].name, "Renamed") << "another reading reads for itself";
    EXPECT_EQ(ListRegions(Reading())[0].name, "Opener");
  }
  ProjectMemory memory;
  {
    const ScopedProjectView view(memory.reading);
    // Makes the view take its reading before the project is forgotten, so there is something to
    // hold on to.
    ASSERT_EQ(FindRegion(memory.reading, 7)->name, "Renamed");
    ForgetRememberedProject(memory);
    Served()[0].name = "Again";
    EXPECT_EQ(FindRegion(memory.reading, 7)->name, "Renamed") << "the view still holds its reading";
  }
  EXPECT_EQ(FindRegion(memory.reading, 7)->name, "Again") << "the view's end let the reading go";
}

}  // namespace
