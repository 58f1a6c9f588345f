/*
 * Gives each setlist entry one length, then adds those up into start times or a total.
 */
#include "show/set_plan.h"

#include <cstddef>

std::vector<double> PlannedLengths(const Setlist& setlist, const std::vector<Region>& regions) {
  std::vector<double> lengths;
  lengths.reserve(setlist.items.size());
  for (const SetlistItem& item : setlist.items) {
    // A missing song still gets its 0, so lengths stay aligned with setlist indices.
    const Region* region = item.isPause ? nullptr : FindRegionIn(regions, item.regionId);
    lengths.push_back(region != nullptr ? RegionLength(*region) : 0.0);
  }
  return lengths;
}

std::vector<double> PlannedStarts(const std::vector<double>& lengths) {
  std::vector<double> starts;
  starts.reserve(lengths.size());
  double at = 0.0;
  for (double length : lengths) {
    // Pushed before adding, so lengths 200, 0, 180 start at 0, 200, 200.
    starts.push_back(at);
    at += length;
  }
  return starts;
}

double PlannedMusicSeconds(const Setlist& setlist, const std::vector<Region>& regions) {
  double total = 0.0;
  for (double length : PlannedLengths(setlist, regions)) total += length;
  return total;
}
