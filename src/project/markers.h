// Songs are the project's regions; sections are the plain markers inside them. Every list and lookup
// reads them from one reading of the host's markers and regions (see ScopedProjectView).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_abi.h"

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

// The shared reading of the project's markers and regions: what a ScopedProjectView reads once and
// every list and lookup under it answers from. The app's state owns one and gives it to whatever reads
// the project.
class ProjectReading {
 public:
  ProjectReading() = default;
  ProjectReading(const ProjectReading&) = delete;
  ProjectReading& operator=(const ProjectReading&) = delete;

 private:
  friend class ScopedProjectView;
  friend void ForgetProjectReading(ProjectReading& reading);

  // A plain marker as read; its name lies in `markerNames`.
  struct ReadMarker {
    double position = 0.0;
    int number = 0;
    int color = 0;
    std::size_t nameAt = 0;
    std::size_t nameLength = 0;
  };

  // Reads the project unless this reading is taken already or a kept one still holds.
  void Take();
  void Clear();

  int scopes_ = 0;
  bool taken_ = false;
  // Kept after its scope ended: the host's change count it was read at, for which project, when.
  bool kept_ = false;
  ReaProject* project_ = nullptr;
  int changeCount_ = 0;
  std::int64_t readAtNs_ = 0;
  // Every region and every plain marker, in the host's order. Most markers are never asked for, so
  // their names are kept side by side in one text and become a ProjectMarker only when listed.
  std::vector<Region> regions_;
  std::vector<ReadMarker> markers_;
  std::string markerNames_;
  // The regions' numbers with their places in `regions_`, ordered, so that the tick's many lookups by
  // number do not each walk the list; made at the first lookup.
  std::vector<std::pair<int, std::size_t>> regionIndex_;
  bool indexed_ = false;
};

std::vector<Region> ListRegions(ProjectReading& reading);
// Plain markers whose position lies in [start, end) of the region, in the host's order.
std::vector<ProjectMarker> ListMarkersInRegion(ProjectReading& reading, const Region& region);
// The first region with this number.
std::optional<Region> FindRegion(ProjectReading& reading, int regionId);
// The same lookup in a list already read.
const Region* FindRegionIn(const std::vector<Region>& regions, int regionId);

// While one lives, the project's markers and regions are read from the host once, at the first list or
// lookup, and every list and lookup given the same reading until it ends is answered from that one
// reading. The timer tick holds one, so that its steps (live engine, show clock, pages, state line)
// share one enumeration per tick instead of repeating it. Scopes nest. The reading is kept beyond the
// outermost one while the host's project change count (which every edit of markers and regions moves)
// stands still, for the same project, and for at most a second: a tick with nothing new does not
// enumerate them at all. Without the count, every outermost view reads afresh.
class ScopedProjectView {
 public:
  explicit ScopedProjectView(ProjectReading& reading);
  ~ScopedProjectView();
  // The reading's regions, as ListRegions gives them, without a copy; valid while this view lives.
  const std::vector<Region>& Regions() const;
  // The first of them with this number, through the reading's ordered index.
  const Region* Find(int regionId) const;
  // The reading's plain markers in [start, end) of the region, as ListMarkersInRegion gives them.
  std::vector<ProjectMarker> MarkersIn(const Region& region) const;
  ScopedProjectView(const ScopedProjectView&) = delete;
  ScopedProjectView& operator=(const ScopedProjectView&) = delete;

 private:
  ProjectReading& reading_;
};

// The next view reads afresh: for a change the count cannot show (another project opened in the same
// place, the module loaded again).
void ForgetProjectReading(ProjectReading& reading);
