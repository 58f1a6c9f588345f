// The rules every setlist keeps, whatever was stored or sent: checked by the fuzz targets after a load
// and after every edit.
#pragma once

#include <cstddef>

#include "fuzz/fuzz_check.h"
#include "show/setlist.h"

inline void CheckSetlistInvariants(const Setlist& setlist) {
  const int count = static_cast<int>(setlist.items.size());
  if (count == 0) {
    FUZZ_CHECK(setlist.currentIndex == -1, "an empty setlist has a current entry");
  } else {
    FUZZ_CHECK(setlist.currentIndex >= 0 && setlist.currentIndex < count, "current entry out of range");
  }
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    const SetlistItem& item = setlist.items[i];
    if (item.isPause) {
      FUZZ_CHECK(item.regionId == -1, "a pause with a region number");
      FUZZ_CHECK(!item.autoStart, "a pause with auto-start");
    } else {
      FUZZ_CHECK(item.regionId >= 0, "a song with a negative region number");
      FUZZ_CHECK(i == 0 || !setlist.items[i - 1].isPause || !item.autoStart,
                 "auto-start right after a pause");
    }
  }
}
