// A plain model of the setlist's editing rules, apart from the module's own code: which edits are
// refused, where the entries go, which entry stays current, and which auto-start flags a move or a
// removal clears. The fuzz targets and the soak hold the module to it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "project/markers.h"
#include "remote/command_fields.h"
#include "show/setlist.h"

enum class SetlistEdit {
  AddSong,
  AddPause,
  Remove,
  MoveUp,
  MoveDown,
  ToggleAutoStart,
  Select,
  kLast = Select
};

namespace setlist_model {

inline bool SameItems(const Setlist& a, const Setlist& b) {
  if (a.items.size() != b.items.size()) return false;
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    const SetlistItem& x = a.items[i];
    const SetlistItem& y = b.items[i];
    if (x.regionId != y.regionId || x.isPause != y.isPause || x.autoStart != y.autoStart) return false;
  }
  return true;
}

inline bool HasSong(const Setlist& setlist, int regionId) {
  for (const SetlistItem& item : setlist.items)
    if (!item.isPause && item.regionId == regionId) return true;
  return false;
}

inline void Normalise(std::vector<SetlistItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].isPause || (i > 0 && items[i - 1].isPause)) items[i].autoStart = false;
}

// The setlist `before` becomes when the edit is done; false when the edit must be refused (`after`
// is then `before`). Selecting a song needs its region in the host's project.
inline bool Expect(ProjectReading& reading, SetlistEdit edit, int n, const Setlist& before, Setlist& after) {
  after = before;
  std::vector<SetlistItem>& items = after.items;
  const int count = static_cast<int>(items.size());
  const bool valid = n >= 0 && n < count;
  const std::size_t at = static_cast<std::size_t>(valid ? n : 0);
  switch (edit) {
    case SetlistEdit::AddSong:
      // Region numbers start at 0; -1 is the mark of a pause.
      if (n < 0 || HasSong(before, n) || count >= kMaxSetlistItems) return false;
      items.push_back(SetlistItem{n, false, false});
      break;
    case SetlistEdit::AddPause:
      if (count >= kMaxSetlistItems) return false;
      items.push_back(SetlistItem{-1, true, false});
      break;
    case SetlistEdit::Remove:
      if (!valid) return false;
      items.erase(items.begin() + n);
      if (items.empty())
        after.currentIndex = -1;
      else if (n == after.currentIndex && after.currentIndex >= count - 1)
        after.currentIndex = count - 2;
      else if (n < after.currentIndex)
        --after.currentIndex;
      break;
    case SetlistEdit::MoveUp:
    case SetlistEdit::MoveDown: {
      // The upper of the two entries that swap places.
      if (edit == SetlistEdit::MoveUp ? (n <= 0 || n >= count) : (n < 0 || n >= count - 1)) return false;
      const int a = edit == SetlistEdit::MoveUp ? n - 1 : n;
      std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(a) + 1]);
      if (after.currentIndex == a)
        after.currentIndex = a + 1;
      else if (after.currentIndex == a + 1)
        after.currentIndex = a;
      break;
    }
    case SetlistEdit::ToggleAutoStart:
      if (!valid || items[at].isPause || (n > 0 && items[at - 1].isPause)) return false;
      items[at].autoStart = !items[at].autoStart;
      return true;
    case SetlistEdit::Select:
      if (!valid || (!items[at].isPause && !FindRegion(reading, items[at].regionId))) return false;
      after.currentIndex = n;
      return true;
  }
  if (after.currentIndex < 0 && !items.empty()) after.currentIndex = 0;
  Normalise(items);
  return true;
}

// The edit a phone's setup command line asks for, read the way the module reads the line; nothing
// for every other command, and for a setup command whose argument cannot be read.
struct RequestedEdit {
  SetlistEdit edit;
  int argument;
};

inline std::optional<RequestedEdit> SetupEditOf(const std::string& line) {
  const std::optional<std::string> name = ReadStringField(line, "cmd");
  if (!name) return std::nullopt;
  if (*name == "SETUP_ADD_PAUSE") return RequestedEdit{SetlistEdit::AddPause, 0};
  if (*name == "SETUP_ADD_REGION") {
    const std::optional<int> regionId = ReadIntField(line, "regionId");
    if (!regionId) return std::nullopt;
    return RequestedEdit{SetlistEdit::AddSong, *regionId};
  }
  const struct {
    const char* name;
    SetlistEdit edit;
  } byIndex[] = {{"SETUP_REMOVE", SetlistEdit::Remove},
                 {"SETUP_MOVE_UP", SetlistEdit::MoveUp},
                 {"SETUP_MOVE_DOWN", SetlistEdit::MoveDown},
                 {"SETUP_TOGGLE_AUTOSTART", SetlistEdit::ToggleAutoStart}};
  for (const auto& command : byIndex) {
    if (*name != command.name) continue;
    const std::optional<int> index = ReadIntField(line, "index");
    if (!index) return std::nullopt;
    return RequestedEdit{command.edit, *index};
  }
  return std::nullopt;
}

// What the module makes of a phone's edit: the model's rules, and a song whose region the project
// (as the host has it now) lacks is refused.
inline bool ExpectRequested(ProjectReading& reading, const RequestedEdit& requested, const Setlist& before,
                            Setlist& after) {
  if (requested.edit == SetlistEdit::AddSong && !FindRegion(reading, requested.argument)) return false;
  return Expect(reading, requested.edit, requested.argument, before, after);
}

}  // namespace setlist_model
