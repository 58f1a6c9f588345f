// Songs are the project's regions; sections are the plain markers inside them. Always read afresh:
// every list and lookup enumerates the host's markers and regions, unless a ScopedProjectView is alive.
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
// tick instead of repeating it; nothing is kept beyond it, so the next tick sees the project afresh.
// Scopes nest; the reading ends with the outermost one.
class ScopedProjectView {
 public:
  ScopedProjectView();
  ~ScopedProjectView();
  // The reading's regions, as ListRegions gives them, without a copy; valid while this view lives.
  const std::vector<Region>& Regions() const;
  ScopedProjectView(const ScopedProjectView&) = delete;
  ScopedProjectView& operator=(const ScopedProjectView&) = delete;
};
