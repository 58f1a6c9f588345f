// Songs are the project's regions; sections are the plain markers inside them. Every list and lookup
// reads them from one reading of the host's markers and regions (see ScopedProjectView).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Region {
  int id = 0;  // the region's number as the host shows it
  std::string name;
  double start = 0.0;
  double end = 0.0;
};

// The region's length as the timeline gives it (end minus start).
inline double RegionLength(const Region& region) { return region.end - region.start; }

struct ProjectMarker {
  std::string name;
  double position = 0.0;
  int id = 0;
  int color = 0;
};

std::vector<Region> ListRegions();
// Plain markers whose position lies in [start, end) of the region, in the host's order.
std::vector<ProjectMarker> ListMarkersInRegion(const Region& region);
// The first region with this number, from a fresh enumeration.
std::optional<Region> FindRegion(int regionId);
// The same lookup in a list already read.
const Region* FindRegionIn(const std::vector<Region>& regions, int regionId);

// While one lives, the project's markers and regions are read from the host once, at the first list or
// lookup, and every list and lookup until it ends is answered from that one reading. The timer tick
// holds one, so that its steps (live engine, show clock, pages, state line) share one enumeration per
// tick instead of repeating it. Scopes nest. The reading is kept beyond the outermost one while the
// host's project change count (which every edit of markers and regions moves) stands still, for the
// same project, and for at most a second: a tick with nothing new does not enumerate them at all.
// Without the count, every outermost view reads afresh.
class ScopedProjectView {
 public:
  ScopedProjectView();
  ~ScopedProjectView();
  // The reading's regions, as ListRegions gives them, without a copy; valid while this view lives.
  const std::vector<Region>& Regions() const;
  ScopedProjectView(const ScopedProjectView&) = delete;
  ScopedProjectView& operator=(const ScopedProjectView&) = delete;
};

// The next view reads afresh: for a change the count cannot show (another project opened in the same
// place, the module loaded again).
void ForgetProjectReading();
