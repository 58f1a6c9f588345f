/*
 * Resets module-wide state by assigning fresh objects to globals and calling reset functions for
 * the rest, ending with the borrowed host settings.
 */
#include "support/module_reset.h"

#include "host/host_api.h"
#include "host/project_change.h"
#include "project/transport.h"
#include "practise/practise_engine.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_tick.h"
#include "show/snapshot.h"
#include "ui/interface_state.h"

void ResetModuleState() {
  g_setlist = Setlist{};
  // The engine is handed the address of g_setlist, which stays the same when its contents are
  // replaced.
  ResetLiveEngine(&g_setlist);
  g_showClock = ShowClock{};
  ResetTimedStartTrigger();
  g_positionWatch = PositionWatch{};
  g_publishedSnapshot = ShowSnapshot{};
  g_window = PluginWindow{};
  g_practise = PractiseEngine{};
  ForgetRememberedProject();
  // Borrowed host settings are given back to whichever host is bound, and forgotten.
  RestoreSmoothSeek();
  RestorePitchShiftMode();
}
