#include "show/show_state.h"

namespace {

ShowState* g_bound = nullptr;

}  // namespace

ShowState& TheShow() { return *g_bound; }

ShowState* BindShowState(ShowState* state) {
  ShowState* before = g_bound;
  g_bound = state;
  return before;
}
