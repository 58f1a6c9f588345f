// The show's running order: songs (project regions, by number) and pauses, with the current entry.
#pragma once

#include <vector>

struct SetlistItem {
  int regionId = -1;  // -1 for a pause
  bool isPause = false;
  bool autoStart = false;
};

struct Setlist {
  std::vector<SetlistItem> items;
  int currentIndex = -1;  // -1 exactly when the list is empty
};

// Far more than any show plays. Pauses may repeat and songs need not exist in the project, so
// without a bound a phone sending additions could grow the list, every save of it and every state
// line without end.
constexpr int kMaxSetlistItems = 500;

// Both refuse when the list already holds kMaxSetlistItems entries.
bool AddSong(Setlist& setlist, int regionId);
bool AddPause(Setlist& setlist);
bool RemoveItem(Setlist& setlist, int index);
bool MoveItemUp(Setlist& setlist, int index);
bool MoveItemDown(Setlist& setlist, int index);
bool ToggleAutoStart(Setlist& setlist, int index);
// Makes entry `index` current; for a song it also moves the host's edit cursor to the region start, as
// the reading gives it.
class ProjectReading;
bool SelectItem(Setlist& setlist, int index, ProjectReading& reading);
void NormaliseAutoStart(Setlist& setlist);

bool IsValidIndex(const Setlist& setlist, int index);
// The number the lists show for the song at `index`: songs counted from 1, pauses not counted.
int SongNumberAt(const Setlist& setlist, int index);
