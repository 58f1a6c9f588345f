#include "project/markers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/host_api.h"
#include "platform/clock.h"

namespace {

struct MarkerEntry {
  bool isRegion = false;
  double position = 0.0;
  double regionEnd = 0.0;
  const char* name = nullptr;
  int number = 0;
  int color = 0;
};

// Calls `visit` for every entry the host enumerates (skipping indices it has no entry for).
template <typename Visit>
void EnumerateMarkers(Visit visit) {
  int markers = 0;
  int regions = 0;
  g_host.CountProjectMarkers(nullptr, &markers, &regions);
  const int total = markers + regions;
  for (int i = 0; i < total; ++i) {
    MarkerEntry e;
    if (g_host.EnumProjectMarkers3(nullptr, i, &e.isRegion, &e.position, &e.regionEnd, &e.name, &e.number,
                                   &e.color) == 0)
      continue;
    visit(e);
  }
}

Region RegionOf(const MarkerEntry& e) {
  return Region{e.number, e.name != nullptr ? e.name : "", e.position, e.regionEnd};
}

// Written as "not outside", so that a position comparing with nothing (not a number) counts as inside.
bool InRegion(double position, const Region& region) {
  return !(position < region.start || position >= region.end);
}

// A reading is read again at least this often, whatever the change count says.
constexpr std::int64_t kFullReadNs = 1000000000;

// The project and its change count now; false when the host cannot tell (then nothing is kept).
bool ChangeCountNow(ReaProject** project, int* count) {
  if (g_host.GetProjectStateChangeCount == nullptr || g_host.EnumProjects == nullptr) return false;
  *project = g_host.EnumProjects(-1, nullptr, 0);
  if (*project == nullptr) return false;
  *count = g_host.GetProjectStateChangeCount(*project);
  return true;
}

}  // namespace

void ProjectReading::Clear() {
  // The lists keep their capacity for the next reading; their content goes.
  regions_.clear();
  markers_.clear();
  markerNames_.clear();
  regionIndex_.clear();
  indexed_ = false;
  taken_ = false;
  kept_ = false;
}

void ProjectReading::Take() {
  if (taken_) return;
  ReaProject* project = nullptr;
  int count = 0;
  const bool counted = ChangeCountNow(&project, &count);
  const std::int64_t now = platform::MonotonicNs();
  // Markers and regions change only with the project's change count: the last reading still holds
  // while the count stands, up to a second, so a tick with nothing new does not enumerate them all.
  if (kept_ && counted && project == project_ && count == changeCount_ && now - readAtNs_ < kFullReadNs) {
    taken_ = true;
    return;
  }
  Clear();
  project_ = counted ? project : nullptr;
  changeCount_ = count;
  readAtNs_ = now;
  EnumerateMarkers([&](const MarkerEntry& e) {
    if (e.isRegion) {
      regions_.push_back(RegionOf(e));
      return;
    }
    const std::size_t length = e.name != nullptr ? std::strlen(e.name) : 0;
    // Filled where it lies, field by field: no whole entry is made aside and copied in.
    ReadMarker& marker = markers_.emplace_back();
    marker.position = e.position;
    marker.number = e.number;
    marker.color = e.color;
    marker.nameAt = markerNames_.size();
    marker.nameLength = length;
    markerNames_.append(e.name != nullptr ? e.name : "", length);
  });
  taken_ = true;
}

ScopedProjectView::ScopedProjectView(ProjectReading& reading) : reading_(reading) { ++reading_.scopes_; }

ScopedProjectView::~ScopedProjectView() {
  ProjectReading& r = reading_;
  if (--r.scopes_ > 0) return;
  if (r.taken_ && r.project_ != nullptr) {
    r.taken_ = false;
    r.kept_ = true;
    return;
  }
  r.Clear();
}

void ForgetProjectReading(ProjectReading& reading) {
  if (reading.scopes_ == 0)
    reading.Clear();
  else
    reading.kept_ = false;
}

const std::vector<Region>& ScopedProjectView::Regions() const {
  reading_.Take();
  return reading_.regions_;
}

const Region* ScopedProjectView::Find(int regionId) const {
  ProjectReading& r = reading_;
  r.Take();
  if (!r.indexed_) {
    for (std::size_t i = 0; i < r.regions_.size(); ++i) r.regionIndex_.emplace_back(r.regions_[i].id, i);
    // Equal numbers stay in the host's order, so the first region with a number is found first.
    // Projects mostly number their regions along the timeline, and then the order is there already.
    if (!std::is_sorted(r.regionIndex_.begin(), r.regionIndex_.end()))
      std::sort(r.regionIndex_.begin(), r.regionIndex_.end());
    r.indexed_ = true;
  }
  const auto at = std::lower_bound(r.regionIndex_.begin(), r.regionIndex_.end(),
                                   std::make_pair(regionId, std::size_t{0}));
  return at != r.regionIndex_.end() && at->first == regionId ? &r.regions_[at->second] : nullptr;
}

std::vector<ProjectMarker> ScopedProjectView::MarkersIn(const Region& region) const {
  const ProjectReading& r = reading_;
  reading_.Take();
  std::vector<ProjectMarker> markers;
  for (const ProjectReading::ReadMarker& m : r.markers_)
    if (InRegion(m.position, region))
      markers.push_back(
          ProjectMarker{r.markerNames_.substr(m.nameAt, m.nameLength), m.position, m.number, m.color});
  return markers;
}

// Each list and lookup holds a view of its own: inside a view of the same reading it joins that
// reading, outside one it reads the project afresh.
std::vector<Region> ListRegions(ProjectReading& reading) {
  const ScopedProjectView view(reading);
  return view.Regions();
}

std::vector<ProjectMarker> ListMarkersInRegion(ProjectReading& reading, const Region& region) {
  const ScopedProjectView view(reading);
  return view.MarkersIn(region);
}

const Region* FindRegionIn(const std::vector<Region>& regions, int regionId) {
  for (const Region& r : regions)
    if (r.id == regionId) return &r;
  return nullptr;
}

std::optional<Region> FindRegion(ProjectReading& reading, int regionId) {
  const ScopedProjectView view(reading);
  const Region* found = view.Find(regionId);
  if (found == nullptr) return std::nullopt;
  return *found;
}
