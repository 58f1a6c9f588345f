/*
 * Edits the running order in place and keeps two rules through each change: currentIndex
 * designates an entry unless the list is empty, and neither a pause nor a song right behind one
 * has autoStart set. Additions go through Append and moves through SwapEntries; both end in
 * NormaliseAutoStart, which RemoveItem calls itself. An edit that is refused returns false and
 * leaves the list as it was. Saving the changed list is left to the caller.
 */
#include "show/setlist.h"

#include <cstddef>
#include <utility>

#include "project/markers.h"
#include "project/transport.h"

namespace {

int Count(const Setlist& setlist) { return static_cast<int>(setlist.items.size()); }

// Appending to an empty list gives it a current entry.
void Append(Setlist& setlist, const SetlistItem& item) {
  setlist.items.push_back(item);
  if (setlist.currentIndex < 0) setlist.currentIndex = 0;
  NormaliseAutoStart(setlist);
}

// The current entry follows the entry it designated when two neighbours swap.
void SwapEntries(Setlist& setlist, int a, int b) {
  std::swap(setlist.items[static_cast<std::size_t>(a)], setlist.items[static_cast<std::size_t>(b)]);
  if (setlist.currentIndex == a)
    setlist.currentIndex = b;
  else if (setlist.currentIndex == b)
    setlist.currentIndex = a;
  NormaliseAutoStart(setlist);
}

}  // namespace

bool IsValidIndex(const Setlist& setlist, int index) { return index >= 0 && index < Count(setlist); }

// A pause gives the number of the song before it: song, pause, song yields 1, 1, 2.
int SongNumberAt(const Setlist& setlist, int index) {
  int number = 0;
  for (int i = 0; i <= index && i < Count(setlist); ++i)
    if (!setlist.items[static_cast<std::size_t>(i)].isPause) ++number;
  return number;
}

bool AddSong(Setlist& setlist, int regionId) {
  if (regionId < 0 || Count(setlist) >= kMaxSetlistItems) return false;
  for (const SetlistItem& item : setlist.items)
    if (!item.isPause && item.regionId == regionId) return false;
  Append(setlist, SetlistItem{regionId, false, false});
  return true;
}

bool AddPause(Setlist& setlist) {
  if (Count(setlist) >= kMaxSetlistItems) return false;
  Append(setlist, SetlistItem{-1, true, false});
  return true;
}

bool RemoveItem(Setlist& setlist, int index) {
  if (!IsValidIndex(setlist, index)) return false;
  setlist.items.erase(setlist.items.begin() + index);
  const int count = Count(setlist);
  if (count == 0) {
    setlist.currentIndex = -1;
  } else if (index == setlist.currentIndex) {
    // The same index now designates the entry that followed the removed one, if any.
    if (setlist.currentIndex >= count) setlist.currentIndex = count - 1;
  } else if (index < setlist.currentIndex) {
    // With entry 3 current, removing entry 1 makes it 2, which is still the same entry.
    --setlist.currentIndex;
  }
  // Taking an entry out can bring a song right behind a pause.
  NormaliseAutoStart(setlist);
  return true;
}

bool MoveItemUp(Setlist& setlist, int index) {
  if (index <= 0 || index >= Count(setlist)) return false;
  SwapEntries(setlist, index - 1, index);
  return true;
}

bool MoveItemDown(Setlist& setlist, int index) {
  if (index < 0 || index >= Count(setlist) - 1) return false;
  SwapEntries(setlist, index, index + 1);
  return true;
}

bool ToggleAutoStart(Setlist& setlist, int index) {
  if (!IsValidIndex(setlist, index)) return false;
  SetlistItem& item = setlist.items[static_cast<std::size_t>(index)];
  if (item.isPause) return false;
  // NormaliseAutoStart would clear the flag here at the next change of the list, so it cannot be
  // set.
  if (index > 0 && setlist.items[static_cast<std::size_t>(index) - 1].isPause) return false;
  item.autoStart = !item.autoStart;
  return true;
}

bool SelectItem(Setlist& setlist, int index, ProjectReading& reading) {
  if (!IsValidIndex(setlist, index)) return false;
  const SetlistItem& item = setlist.items[static_cast<std::size_t>(index)];
  if (item.isPause) {
    setlist.currentIndex = index;
    return true;
  }
  const std::optional<Region> region = FindRegion(reading, item.regionId);
  // A missing region leaves both the edit cursor and the current entry as they were.
  if (!region) return false;
  MoveEditCursor(region->start);
  setlist.currentIndex = index;
  return true;
}

// A cleared flag does not come back when the pause is later moved or removed.
void NormaliseAutoStart(Setlist& setlist) {
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    SetlistItem& item = setlist.items[i];
    if (item.isPause || (i > 0 && setlist.items[i - 1].isPause)) item.autoStart = false;
  }
}
