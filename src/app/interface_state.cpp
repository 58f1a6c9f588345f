#include "app/interface_state.h"

#include <cstddef>

#include "app/app_state.h"
#include "show/show_state.h"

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

void ClearPlayedSet(AppState& app) {
  app.ui.playedSet.clear();
  app.ui.liveTransport = LiveTransport::NEXT;
  app.ui.changed.liveList = true;
}

void MarkPlayed(AppState& app, int index) {
  if (!IsValidIndex(app.show.setlist, index) ||
      app.show.setlist.items[static_cast<std::size_t>(index)].isPause)
    return;
  app.ui.playedSet.insert(index);
  app.ui.changed.liveList = true;
  app.ui.changed.liveListNow = true;
}

void UnmarkPlayed(AppState& app, int index) {
  if (app.ui.playedSet.erase(index) == 0) return;
  app.ui.changed.liveList = true;
  app.ui.changed.liveListNow = true;
}

bool IsPlayed(const AppState& app, int index) { return app.ui.playedSet.count(index) != 0; }

void SetNotice(AppState& app, const std::string& text) {
  if (app.ui.notice == text) return;
  app.ui.notice = text;
  app.ui.changed.notice = true;
}

bool GetAutoStartTime(const AppState& app, int& hour, int& minute) {
  hour = app.ui.autoStartHour;
  minute = app.ui.autoStartMinute;
  // Compared as unsigned so that a negative hour or minute is out of range too.
  return static_cast<unsigned>(hour) <= 23u && static_cast<unsigned>(minute) <= 59u;
}

void ResetAutoStart(AppState& app) {
  app.ui.autoStartEnabled = false;
  app.ui.autoStartHour = 0;
  app.ui.autoStartMinute = 0;
  app.ui.autoStartBanner.clear();
  app.ui.changed.autoStartControls = true;
}
