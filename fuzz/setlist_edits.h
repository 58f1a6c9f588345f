// Runs one editing operation chosen by the fuzzer and holds its effect to the plain model of the
// setlist's rules.
#pragma once

#include "fuzz/setlist_invariants.h"
#include "show/setlist.h"
#include "support/setlist_model.h"

// Lets the model work out the result from a copy taken before the edit, then runs the real
// operation on the live setlist and compares verdict, entries and current index.
inline void ApplyCheckedEdit(ProjectReading& reading, Setlist& setlist, SetlistEdit edit, int n) {
  const Setlist before = setlist;
  Setlist expected;
  const bool shouldWork = setlist_model::Expect(reading, edit, n, before, expected);
  // Stays false if no case matches, which then passes only when the model refuses the edit too.
  bool done = false;
  switch (edit) {
    case SetlistEdit::AddSong:
      done = AddSong(setlist, n);
      break;
    case SetlistEdit::AddPause:
      done = AddPause(setlist);
      break;
    case SetlistEdit::Remove:
      done = RemoveItem(setlist, n);
      break;
    case SetlistEdit::MoveUp:
      done = MoveItemUp(setlist, n);
      break;
    case SetlistEdit::MoveDown:
      done = MoveItemDown(setlist, n);
      break;
    case SetlistEdit::ToggleAutoStart:
      done = ToggleAutoStart(setlist, n);
      break;
    case SetlistEdit::Select:
      done = SelectItem(setlist, n, reading);
      break;
  }
  FUZZ_CHECK(done == shouldWork, "an edit was refused or done against the rules");
  // A refused edit must leave the setlist untouched, so it is compared with the copy, whatever the
  // model wrote into expected.
  if (!done) expected = before;
  FUZZ_CHECK(setlist_model::SameItems(setlist, expected), "an edit left other entries than the rules give");
  FUZZ_CHECK(setlist.currentIndex == expected.currentIndex, "an edit moved the current entry wrongly");
  CheckSetlistInvariants(setlist);
}
