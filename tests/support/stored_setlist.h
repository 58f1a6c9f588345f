// Writes a setlist into a stand-in project's extension state the way the module stores it.
#pragma once

#include <string>

#include "show/setlist.h"
#include "standin/fake_host.h"

// Item keys count from 0, so two items use the prefixes Setlist.Item.0. and Setlist.Item.1. while
// the count reads "2"; an empty setlist stores just the count "0".
inline void StoreSetlist(standin::FakeProject& project, const Setlist& setlist, double durationSeconds = 0.0) {
  project.SetExtState("Gigbolt", "Setlist.Count", std::to_string(setlist.items.size()));
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    const SetlistItem& item = setlist.items[i];
    const std::string prefix = "Setlist.Item." + std::to_string(i) + ".";
    project.SetExtState("Gigbolt", prefix + "RegionID", std::to_string(item.regionId));
    project.SetExtState("Gigbolt", prefix + "Type", item.isPause ? "PAUSE" : "SONG");
    project.SetExtState("Gigbolt", prefix + "AutoStart", item.autoStart ? "1" : "0");
  }
  // A duration of zero or less writes no key; 12.5 is stored as "12.500000".
  if (durationSeconds > 0.0) project.SetExtState("Gigbolt", "show_duration", std::to_string(durationSeconds));
}
