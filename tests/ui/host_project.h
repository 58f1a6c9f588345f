// A small project served through the host function table: regions, markers, play position and tempo,
// so the readers that gather their data from the host can be checked without a full host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_api.h"
#include "support/module_reset.h"

// A marker leaves end at 0.0. The number is the entry's own and is unrelated to its index in the
// list.
struct HostProjectEntry {
  bool isRegion = false;
  double position = 0.0;
  double end = 0.0;
  std::string name;
  int number = 0;
};

struct HostProject {
  std::vector<HostProjectEntry> entries;
  double playPosition = 0.0;
  bool hasTimeSignature = true;
  int numerator = 4;
  int denominator = 4;
  double tempo = 120.0;
  double dividedBpm = 0.0;
  std::vector<double> timeSignatureAsked;  // positions the tempo map was read at
  // Lets a test check whether, and how often, the divided tempo was read.
  int dividedBpmCalls = 0;
};

class HostProjectTest : public ::testing::Test {
 protected:
  // The host functions below are lambdas without captures, so they reach the project through this
  // static. It is shared by the tests, which is why SetUp replaces it whole, counters included.
  static HostProject& Project() {
    static HostProject project;
    return project;
  }

  void SetUp() override {
    ResetModuleState();
    ClearHostApi();
    Project() = HostProject{};
    g_host.CountProjectMarkers = [](ReaProject*, int* markers, int* regions) {
      int m = 0;
      int r = 0;
      for (const HostProjectEntry& e : Project().entries) (e.isRegion ? r : m) += 1;
      // Either output may be null when the caller wants just one count or the total.
      if (markers != nullptr) *markers = m;
      if (regions != nullptr) *regions = r;
      return m + r;
    };
    g_host.EnumProjectMarkers3 = [](ReaProject*, int index, bool* isRegion, double* position, double* end,
                                    const char** name, int* number, int* color) {
      if (index < 0 || index >= static_cast<int>(Project().entries.size())) return 0;
      // The name handed out points into this entry, so it is valid only until the entries change;
      // add regions and markers before a reader runs.
      const HostProjectEntry& e = Project().entries[static_cast<std::size_t>(index)];
      *isRegion = e.isRegion;
      *position = e.position;
      *end = e.end;
      *name = e.name.c_str();
      *number = e.number;
      *color = 0;
      // Returns the index to ask for next, while 0 above ends the enumeration: with two entries,
      // indexes 0, 1 and 2 give 1, 2 and 0.
      return index + 1;
    };
    g_host.GetPlayPosition = [] { return Project().playPosition; };
    g_host.TimeMap_GetTimeSigAtTime = [](ReaProject*, double time, int* num, int* denom, double* tempo) {
      // The position is recorded even when there is no time signature; the outputs then stay
      // untouched and the caller keeps its own starting values.
      Project().timeSignatureAsked.push_back(time);
      if (!Project().hasTimeSignature) return;
      *num = Project().numerator;
      *denom = Project().denominator;
      *tempo = Project().tempo;
    };
    g_host.TimeMap_GetDividedBpmAtTime = [](double) {
      ++Project().dividedBpmCalls;
      return Project().dividedBpm;
    };
  }

  void TearDown() override {
    // Takes the lambdas out again, so a later test does not read this project by accident.
    ClearHostApi();
    ResetModuleState();
  }

  // Entries are enumerated in the order they were added, not sorted by position.
  static void AddRegion(int number, const std::string& name, double start, double end) {
    Project().entries.push_back(HostProjectEntry{true, start, end, name, number});
  }
  static void AddMarker(int number, const std::string& name, double position) {
    Project().entries.push_back(HostProjectEntry{false, position, 0.0, name, number});
  }
};
