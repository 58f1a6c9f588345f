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

// A plain marker as read; its name lies in the reading's name text.
struct ReadMarker {
  double position = 0.0;
  int number = 0;
  int color = 0;
  std::size_t nameAt = 0;
  std::size_t nameLength = 0;
};

// The one reading a ScopedProjectView shares: every region and every plain marker, in the host's
// order. Most markers are never asked for, so their names are kept side by side in one text and
// become a ProjectMarker only when listed.
struct ProjectReading {
  int scopes = 0;
  bool taken = false;
  // Kept after its scope ended: the host's change count it was read at, for which project, when.
  bool kept = false;
  ReaProject* project = nullptr;
  int changeCount = 0;
  std::int64_t readAtNs = 0;
  std::vector<Region> regions;
  std::vector<ReadMarker> markers;
  std::string markerNames;
  // The regions' numbers with their places in `regions`, ordered, so that the tick's many lookups by
  // number do not each walk the list; made at the first lookup.
  std::vector<std::pair<int, std::size_t>> regionIndex;
  bool indexed = false;
};

ProjectReading g_reading;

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

void Clear(ProjectReading& r) {
  // The lists keep their capacity for the next reading; their content goes.
  r.regions.clear();
  r.markers.clear();
  r.markerNames.clear();
  r.regionIndex.clear();
  r.indexed = false;
  r.taken = false;
  r.kept = false;
}

const ProjectReading& Reading() {
  ProjectReading& r = g_reading;
  if (r.taken) return r;
  ReaProject* project = nullptr;
  int count = 0;
  const bool counted = ChangeCountNow(&project, &count);
  const std::int64_t now = platform::MonotonicNs();
  // Markers and regions change only with the project's change count: the last reading still holds
  // while the count stands, up to a second, so a tick with nothing new does not enumerate them all.
  if (r.kept && counted && project == r.project && count == r.changeCount && now - r.readAtNs < kFullReadNs) {
    r.taken = true;
    return r;
  }
  Clear(r);
  r.project = counted ? project : nullptr;
  r.changeCount = count;
  r.readAtNs = now;
  EnumerateMarkers([&](const MarkerEntry& e) {
    if (e.isRegion) {
      r.regions.push_back(RegionOf(e));
      return;
    }
    const std::size_t length = e.name != nullptr ? std::strlen(e.name) : 0;
    r.markers.push_back(ReadMarker{e.position, e.number, e.color, r.markerNames.size(), length});
    r.markerNames.append(e.name != nullptr ? e.name : "", length);
  });
  r.taken = true;
  return r;
}

}  // namespace

ScopedProjectView::ScopedProjectView() { ++g_reading.scopes; }

ScopedProjectView::~ScopedProjectView() {
  ProjectReading& r = g_reading;
  if (--r.scopes > 0) return;
  if (r.taken && r.project != nullptr) {
    r.taken = false;
    r.kept = true;
    return;
  }
  Clear(r);
}

void ForgetProjectReading() {
  if (g_reading.scopes == 0)
    Clear(g_reading);
  else
    g_reading.kept = false;
}

const std::vector<Region>& ScopedProjectView::Regions() const { return Reading().regions; }

// Each list and lookup holds a view of its own: inside a tick it joins the tick's reading, outside
// one it reads the project afresh.
std::vector<Region> ListRegions() {
  const ScopedProjectView view;
  return view.Regions();
}

std::vector<ProjectMarker> ListMarkersInRegion(const Region& region) {
  const ScopedProjectView view;
  const ProjectReading& r = Reading();
  std::vector<ProjectMarker> markers;
  for (const ReadMarker& m : r.markers)
    if (InRegion(m.position, region))
      markers.push_back(
          ProjectMarker{r.markerNames.substr(m.nameAt, m.nameLength), m.position, m.number, m.color});
  return markers;
}

const Region* FindRegionIn(const std::vector<Region>& regions, int regionId) {
  ProjectReading& r = g_reading;
  if (r.taken && &regions == &r.regions) {
    if (!r.indexed) {
      for (std::size_t i = 0; i < r.regions.size(); ++i) r.regionIndex.emplace_back(r.regions[i].id, i);
      // Equal numbers stay in the host's order, so the first region with a number is found first.
      // Projects mostly number their regions along the timeline, and then the order is there already.
      if (!std::is_sorted(r.regionIndex.begin(), r.regionIndex.end()))
        std::sort(r.regionIndex.begin(), r.regionIndex.end());
      r.indexed = true;
    }
    const auto at = std::lower_bound(r.regionIndex.begin(), r.regionIndex.end(),
                                     std::make_pair(regionId, std::size_t{0}));
    return at != r.regionIndex.end() && at->first == regionId ? &r.regions[at->second] : nullptr;
  }
  for (const Region& r : regions)
    if (r.id == regionId) return &r;
  return nullptr;
}

std::optional<Region> FindRegion(int regionId) {
  const ScopedProjectView view;
  const Region* found = FindRegionIn(view.Regions(), regionId);
  if (found == nullptr) return std::nullopt;
  return *found;
}
