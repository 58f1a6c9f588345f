/*
 * Holds the one pointer through which the engines reach their state. TheShow dereferences it
 * unchecked, so a state must be bound before it is called.
 */
#include "show/show_state.h"

#include <utility>

namespace {

ShowState* g_bound = nullptr;

}  // namespace

ShowState& TheShow() { return *g_bound; }

ShowState* BindShowState(ShowState* state) {
  ShowState* before = g_bound;
  g_bound = state;
  return before;
}

void NoteShowChange(ShowChangeKind kind, int index, std::string text) {
  TheShow().changes.push_back(ShowChange{kind, index, std::move(text)});
}

ShowChanges TakeShowChanges() {
  ShowChanges taken;
  taken.swap(TheShow().changes);
  return taken;
}
