// Songs (regions) and sections (markers) as the module reads them from the host, always afresh.
#include "project/markers.h"

#include <string>
#include <vector>

#include "support/host_fixture.h"

namespace {

class MarkersTest : public HostFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadModule()); }

  std::vector<double> MarkerPositionsIn(const Region& region) {
    std::vector<double> positions;
    for (const ProjectMarker& m : ListMarkersInRegion(region)) positions.push_back(m.position);
    return positions;
  }
};

TEST_F(MarkersTest, RegionsCarryTheHostsNumberNameAndBoundsAndChangesAreSeenAtOnce) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(7, "Opener", 0.0, 10.0);
  p.AddMarker(1, "Intro", 0.0);
  p.AddRegion(3, "", 10.0, 10.0);  // empty name, not after its start: still listed
  std::vector<Region> regions = ListRegions();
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
  regions = ListRegions();
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].name, "Renamed");
  EXPECT_EQ(regions[1].start, 12.0);
  EXPECT_TRUE(ListMarkersInRegion(regions[0]).empty());
  p.DeleteRegion(7);
  EXPECT_FALSE(FindRegion(7).has_value());
}

TEST_F(MarkersTest, AMarkerBelongsFromTheRegionStartUpToButNotIncludingItsEnd) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "A", 10.0, 20.0);
  p.AddRegion(2, "B", 15.0, 25.0);  // overlaps A
  const double positions[] = {9.999, 10.0, 15.0, 19.999, 20.0, 25.0};
  for (int i = 0; i < 6; ++i) p.AddMarker(i + 1, "m" + std::to_string(i), positions[i], 0x1000000 | i);
  const std::vector<Region> regions = ListRegions();
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(MarkerPositionsIn(regions[0]), (std::vector<double>{10.0, 15.0, 19.999}));
  EXPECT_EQ(MarkerPositionsIn(regions[1]), (std::vector<double>{15.0, 19.999, 20.0}));

  const std::vector<ProjectMarker> inA = ListMarkersInRegion(regions[0]);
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
  p.AddEnumerationGap(1);
  p.AddEnumerationGap(2);
  const std::vector<Region> regions = ListRegions();
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[1].name, "Second");
  const std::vector<ProjectMarker> first = ListMarkersInRegion(regions[0]);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "");  // an empty name stays empty
  EXPECT_EQ(ListMarkersInRegion(regions[1]).size(), 1u);
}

TEST_F(MarkersTest, MarkersWithoutRegionsMakeNoSongs) {
  host.Project().AddMarker(1, "Alone", 3.0);
  EXPECT_TRUE(ListRegions().empty());
}

TEST_F(MarkersTest, TheFirstRegionWithANumberIsTheOneFound) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(5, "Later", 30.0, 40.0);
  p.AddRegion(5, "Earlier", 0.0, 10.0);
  p.AddRegion(6, "Other", 10.0, 20.0);
  const std::optional<Region> found = FindRegion(5);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->name, "Earlier");
  EXPECT_FALSE(FindRegion(4).has_value());
}

}  // namespace
