#include "show/show_clock.h"

ShowClock g_showClock;

const char* ShowStatusName(ShowStatus status) {
  switch (status) {
    case ShowStatus::LIVE:
      return "LIVE";
    case ShowStatus::FINISHED:
      return "FINISHED";
    default:
      return "PREPARED";
  }
}
