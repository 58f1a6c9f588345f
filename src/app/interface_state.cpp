/*
 * Reads and changes the interface state through one bound pointer that it does not own.
 * BindInterfaceState has to come first, because TheInterface dereferences the pointer unchecked.
 * Functions that change the state also raise flags in `changed`, and the played set holds indices
 * into the setlist of TheApp().
 */
#include "app/interface_state.h"

#include <cstddef>

#include "app/app_state.h"
#include "show/show_state.h"

namespace {

InterfaceState* g_bound = nullptr;

}  // namespace

InterfaceState& TheInterface() { return *g_bound; }

// Returns the previous binding so that a caller can restore it later.
InterfaceState* BindInterfaceState(InterfaceState* state) {
  InterfaceState* before = g_bound;
  g_bound = state;
  return before;
}

// Takes an int, so a number outside the enum still gets a name.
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

// FINISHED counts as live, so RunShowTick does not leave that page to show a refusal.
bool IsLivePage(Page page) { return page == Page::LIVE || page == Page::FINISHED; }

const char* LiveTransportName(int mode) {
  switch (mode) {
    case static_cast<int>(LiveTransport::SELECTED):
      return "SELECTED";
    case static_cast<int>(LiveTransport::REPLAY):
      return "REPLAY";
    default:
      return "NEXT";
  }
}

void ClearPlayedSet() {
  TheInterface().playedSet.clear();
  TheInterface().liveTransport = LiveTransport::NEXT;
  TheInterface().changed.liveList = true;
}

// The index is validated before the entry is read; pauses are never marked.
void MarkPlayed(int index) {
  if (!IsValidIndex(TheApp().show.setlist, index) ||
      TheApp().show.setlist.items[static_cast<std::size_t>(index)].isPause)
    return;
  TheInterface().playedSet.insert(index);
  TheInterface().changed.liveList = true;
  TheInterface().changed.liveListNow = true;
}

// Erasing an unmarked index returns 0 and raises no flag.
void UnmarkPlayed(int index) {
  if (TheInterface().playedSet.erase(index) == 0) return;
  TheInterface().changed.liveList = true;
  TheInterface().changed.liveListNow = true;
}

bool IsPlayed(int index) { return TheInterface().playedSet.count(index) != 0; }

void SetNotice(const std::string& text) {
  if (TheInterface().notice == text) return;
  TheInterface().notice = text;
  TheInterface().changed.notice = true;
}

// Fills both outputs even when it returns false, and ignores autoStartEnabled: 23:59 passes, 24:00
// does not.
bool GetAutoStartTime(int& hour, int& minute) {
  hour = TheInterface().autoStartHour;
  minute = TheInterface().autoStartMinute;
  // Compared as unsigned so that a negative hour or minute is out of range too.
  return static_cast<unsigned>(hour) <= 23u && static_cast<unsigned>(minute) <= 59u;
}

// Midnight is itself a valid time, so only the cleared enabled flag says that no start is set.
void ResetAutoStart() {
  TheInterface().autoStartEnabled = false;
  TheInterface().autoStartHour = 0;
  TheInterface().autoStartMinute = 0;
  TheInterface().autoStartBanner.clear();
  TheInterface().changed.autoStartControls = true;
}
