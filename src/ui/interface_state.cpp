/*
 * Keeps the played marks, the live transport choice and the auto-start time in the one window
 * object, and turns pages and modes into names. Each change to the marks is stored first and drawn
 * second, and drawn only when the live list is shown, so the marks stay right with the window
 * closed or on another page.
 */
#include "ui/interface_state.h"

#include <cstddef>

#include "ui/window_hooks.h"

PluginWindow g_window;

const char* PageName(int page) {
  switch (page) {
    case static_cast<int>(Page::MODE_SELECT):
      return "MODE_SELECT";
    case static_cast<int>(Page::LIVE):
      return "LIVE";
    case static_cast<int>(Page::SETLIST_SETUP):
      return "SETLIST_SETUP";
    case static_cast<int>(Page::PRACTISE):
      return "PRACTISE";
    case static_cast<int>(Page::ABOUT):
      return "ABOUT";
    case static_cast<int>(Page::OPTIONS):
      return "OPTIONS";
    case static_cast<int>(Page::SOUND_CHECK):
      return "SOUND_CHECK";
    case static_cast<int>(Page::FINISHED):
      return "FINISHED";
    default:
      return "UNKNOWN";
  }
}

// The finished page counts as live too, so marks changed there are still redrawn.
bool IsLivePage(Page page) { return page == Page::LIVE || page == Page::FINISHED; }

const char* LiveTransportName(int mode) {
  switch (mode) {
    case static_cast<int>(LiveTransport::SELECTED):
      return "SELECTED";
    case static_cast<int>(LiveTransport::REPLAY):
      return "REPLAY";
    // Any other number reads as NEXT, the mode ClearPlayedSet goes back to.
    default:
      return "NEXT";
  }
}

namespace {

// The live list shows the played marks; it exists only on the live pages of an open window.
bool LiveListShown() { return WindowExists() && IsLivePage(g_window.page); }

}  // namespace

void ClearPlayedSet() {
  g_window.playedSet.clear();
  g_window.liveTransport = LiveTransport::NEXT;
  if (LiveListShown()) {
    RefreshLiveList();
    InvalidateLiveList(false);
  }
}

void RestorePlayedMarks(const PlayedSet& played, LiveTransport transport) {
  g_window.playedSet = played;
  g_window.liveTransport = transport;
  if (LiveListShown()) {
    RefreshLiveList();
    InvalidateLiveList(false);
  }
}

void MarkPlayed(int index) {
  // Pauses and indexes outside the setlist never get a mark.
  if (!IsValidIndex(g_setlist, index) || g_setlist.items[static_cast<std::size_t>(index)].isPause) return;
  g_window.playedSet.insert(index);
  if (LiveListShown()) {
    RefreshLiveList();
    InvalidateLiveList(true);
  }
}

void UnmarkPlayed(int index) {
  // Nothing was marked, so there is nothing to redraw.
  if (g_window.playedSet.erase(index) == 0) return;
  if (LiveListShown()) {
    RefreshLiveList();
    InvalidateLiveList(true);
  }
}

bool IsPlayed(int index) { return g_window.playedSet.count(index) != 0; }

bool GetAutoStartTime(int& hour, int& minute) {
  // Both outputs are written even when the result is false, so the caller must check it before
  // using them.
  hour = g_window.autoStartHour;
  minute = g_window.autoStartMinute;
  // Compared as unsigned so that a negative hour or minute is out of range too.
  return static_cast<unsigned>(hour) <= 23u && static_cast<unsigned>(minute) <= 59u;
}

void ResetAutoStart() {
  g_window.autoStartEnabled = false;
  // 00:00 is itself a valid time, so only the cleared enabled flag keeps auto-start off.
  g_window.autoStartHour = 0;
  g_window.autoStartMinute = 0;
  g_window.autoStartBanner.clear();
  if (WindowExists()) SyncAutoStartControls();
}
