#include "project/markers.h"

#include "host/host_api.h"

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
  if (g_host.CountProjectMarkers == nullptr || g_host.EnumProjectMarkers3 == nullptr) return;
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

}  // namespace

std::vector<Region> ListRegions() {
  std::vector<Region> regions;
  EnumerateMarkers([&](const MarkerEntry& e) {
    if (!e.isRegion) return;
    regions.push_back(Region{e.number, e.name != nullptr ? e.name : "", e.position, e.regionEnd});
  });
  return regions;
}

std::vector<ProjectMarker> ListMarkersInRegion(const Region& region) {
  std::vector<ProjectMarker> markers;
  EnumerateMarkers([&](const MarkerEntry& e) {
    if (e.isRegion || e.position < region.start || e.position >= region.end) return;
    markers.push_back(ProjectMarker{e.name != nullptr ? e.name : "", e.position, e.number, e.color});
  });
  return markers;
}

const Region* FindRegionIn(const std::vector<Region>& regions, int regionId) {
  for (const Region& r : regions)
    if (r.id == regionId) return &r;
  return nullptr;
}

std::optional<Region> FindRegion(int regionId) {
  const std::vector<Region> regions = ListRegions();
  const Region* found = FindRegionIn(regions, regionId);
  if (found == nullptr) return std::nullopt;
  return *found;
}
