#include "show/live_engine.h"

LiveEngine g_liveEngine;

void ResetLiveEngine(Setlist* setlist) {
  g_liveEngine = LiveEngine{};
  g_liveEngine.setlist = setlist;
}
