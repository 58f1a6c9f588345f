/*
 * Queues the engines' notes in order; taking them swaps the queue out, leaving it empty.
 */
#include "show/show_state.h"

#include <utility>

void NoteShowChange(ShowState& show, ShowChangeKind kind, int index, std::string text) {
  show.changes.push_back(ShowChange{kind, index, std::move(text)});
}

ShowChanges TakeShowChanges(ShowState& show) {
  ShowChanges taken;
  taken.swap(show.changes);
  return taken;
}
