// Runs one editing operation chosen by the fuzzer and checks its effect against a plain model of the
// rules: which edits are refused, where the entries go, which entry stays current, and that
// auto-start flags are only ever cleared, except by the toggle.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "fuzz/setlist_invariants.h"
#include "project/markers.h"
#include "show/setlist.h"

enum class SetlistEdit { AddSong, AddPause, Remove, MoveUp, MoveDown, ToggleAutoStart, Select, kLast = Select };

namespace setlist_model {

inline void Normalise(std::vector<SetlistItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].isPause || (i > 0 && items[i - 1].isPause)) items[i].autoStart = false;
}

// The setlist `before` becomes when the edit is done; false when the edit must be refused.
inline bool Expect(SetlistEdit edit, int n, const Setlist& before, Setlist& after) {
  after = before;
  std::vector<SetlistItem>& items = after.items;
  const int count = static_cast<int>(items.size());
  const bool valid = n >= 0 && n < count;
  const std::size_t at = static_cast<std::size_t>(valid ? n : 0);
  switch (edit) {
    case SetlistEdit::AddSong:
      if (n < 1 || HasSong(before, n)) return false;
      items.push_back(SetlistItem{n, false, false});
      break;
    case SetlistEdit::AddPause:
      items.push_back(SetlistItem{-1, true, false});
      break;
    case SetlistEdit::Remove:
      if (!valid) return false;
      items.erase(items.begin() + n);
      if (items.empty()) after.currentIndex = -1;
      else if (n == after.currentIndex && after.currentIndex >= count - 1) after.currentIndex = count - 2;
      else if (n < after.currentIndex) --after.currentIndex;
      break;
    case SetlistEdit::MoveUp:
    case SetlistEdit::MoveDown: {
      const int a = edit == SetlistEdit::MoveUp ? n - 1 : n;
      if (a < 0 || a + 1 >= count) return false;
      std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(a) + 1]);
      if (after.currentIndex == a) after.currentIndex = a + 1;
      else if (after.currentIndex == a + 1) after.currentIndex = a;
      break;
    }
    case SetlistEdit::ToggleAutoStart:
      if (!valid || items[at].isPause || (n > 0 && items[at - 1].isPause)) return false;
      items[at].autoStart = !items[at].autoStart;
      return true;
    case SetlistEdit::Select:
      if (!valid || (!items[at].isPause && !FindRegion(items[at].regionId))) return false;
      after.currentIndex = n;
      return true;
  }
  if (after.currentIndex < 0 && !items.empty()) after.currentIndex = 0;
  Normalise(items);
  return true;
}

}  // namespace setlist_model

inline void ApplyCheckedEdit(Setlist& setlist, SetlistEdit edit, int n) {
  const Setlist before = setlist;
  Setlist expected;
  const bool shouldWork = setlist_model::Expect(edit, n, before, expected);
  bool done = false;
  switch (edit) {
    case SetlistEdit::AddSong: done = AddSong(setlist, n); break;
    case SetlistEdit::AddPause: done = AddPause(setlist); break;
    case SetlistEdit::Remove: done = RemoveItem(setlist, n); break;
    case SetlistEdit::MoveUp: done = MoveItemUp(setlist, n); break;
    case SetlistEdit::MoveDown: done = MoveItemDown(setlist, n); break;
    case SetlistEdit::ToggleAutoStart: done = ToggleAutoStart(setlist, n); break;
    case SetlistEdit::Select: done = SelectItem(setlist, n); break;
  }
  FUZZ_CHECK(done == shouldWork, "an edit was refused or done against the rules");
  if (!done) expected = before;
  FUZZ_CHECK(SameItems(setlist, expected), "an edit left other entries than the rules give");
  FUZZ_CHECK(setlist.currentIndex == expected.currentIndex, "an edit moved the current entry wrongly");
  CheckSetlistInvariants(setlist);
}
