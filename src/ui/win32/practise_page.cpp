// The practise and sound-check pages' contents: the song, start and stop choosers, the markers list,
// the controls' state while practise plays, and the track rows.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "project/markers.h"
#include "ui/page_texts.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/window_hooks.h"

namespace {

constexpr LRESULT kStartOfSong = -2;
constexpr LRESULT kEndOfSong = -1;
constexpr int kTrackRowHeight = 42;

LRESULT AddEntry(HWND combo, const std::wstring& text, LRESULT data) {
  const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (index >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  return index;
}

void SelectByDataOrFirst(HWND combo, LRESULT data) {
  if (!SelectComboEntryByData(combo, data)) SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

void EnableWhenDifferent(HWND control, bool enabled) {
  if (control == nullptr) return;
  if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled ? TRUE : FALSE);
}

}  // namespace

void RefreshPractiseChoices() {
  const WindowControls& c = g_controls;
  if (c.window == nullptr || c.practiseSongCombo == nullptr || c.practiseStartCombo == nullptr ||
      c.practiseStopCombo == nullptr || c.markersList == nullptr)
    return;
  const std::vector<Region> regions = ListRegions();
  int chosen = g_window.practiseRegionId;
  if (chosen < 0 && !regions.empty()) chosen = regions.front().id;

  SendMessageW(c.practiseSongCombo, CB_RESETCONTENT, 0, 0);
  LRESULT chosenEntry = -1;
  for (const Region& region : regions) {
    const LRESULT index = AddEntry(c.practiseSongCombo, Utf8ToWide(RegionChoiceText(region)), region.id);
    if (chosenEntry < 0 && region.id == chosen) chosenEntry = index;
  }
  if (chosenEntry >= 0) {
    SendMessageW(c.practiseSongCombo, CB_SETCURSEL, static_cast<WPARAM>(chosenEntry), 0);
  } else if (!regions.empty()) {
    SendMessageW(c.practiseSongCombo, CB_SETCURSEL, 0, 0);
    chosen = regions.front().id;
  }
  g_window.practiseRegionId = chosen;

  SendMessageW(c.practiseStartCombo, CB_RESETCONTENT, 0, 0);
  SendMessageW(c.practiseStopCombo, CB_RESETCONTENT, 0, 0);
  SendMessageW(c.markersList, LB_RESETCONTENT, 0, 0);
  const Region* region = FindRegionIn(regions, chosen);
  if (region == nullptr) return;
  const std::vector<ProjectMarker> markers = ListMarkersInRegion(*region);
  if (!markers.empty() && std::fabs(markers.front().position - region->start) > 1e-6)
    AddEntry(c.practiseStartCombo, L"START OF SONG", kStartOfSong);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const std::wstring text = Utf8ToWide(MarkerChoiceText(markers[i], region->start));
    SendMessageW(c.markersList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    AddEntry(c.practiseStartCombo, text, static_cast<LRESULT>(i));
    AddEntry(c.practiseStopCombo, text, static_cast<LRESULT>(i));
  }
  const LRESULT end = SendMessageW(c.practiseStopCombo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"END OF SONG"));
  if (end >= 0) SendMessageW(c.practiseStopCombo, CB_SETITEMDATA, static_cast<WPARAM>(end), kEndOfSong);
  if (markers.empty()) {
    SendMessageW(c.markersList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"(NO MARKERS IN SONG)"));
    AddEntry(c.practiseStartCombo, L"START OF SONG", kStartOfSong);
  }
  SelectByDataOrFirst(c.practiseStartCombo, g_window.practiseStartChoice);
  SelectByDataOrFirst(c.practiseStopCombo, g_window.practiseStopChoice);
}

void UpdatePractiseStatus(double position, bool active, bool countingIn, bool playing) {
  (void)countingIn;  // a count-in is part of the active run
  const WindowControls& c = g_controls;
  if (c.window == nullptr || (g_window.page != Page::PRACTISE && g_window.page != Page::SOUND_CHECK)) return;
  EnableWhenDifferent(c.practiseStopButton, active);
  for (HWND h : {c.practisePlayButton, c.preCount4Button, c.preCount8Button, c.loopButton, c.exitPractiseButton,
                 c.soundCheckExitButton, c.practiseSongCombo, c.practiseStartCombo, c.practiseStopCombo})
    EnableWhenDifferent(h, !active);

  if (c.markersList == nullptr) return;
  int reached = -1;
  if (playing) {
    if (const std::optional<Region> region = FindRegion(g_window.practiseRegionId)) {
      const std::vector<ProjectMarker> markers = ListMarkersInRegion(*region);
      // A marker counts as reached half a millisecond early, so a start on it highlights it at once.
      for (std::size_t i = 0; i < markers.size() && position + 0.0005 >= markers[i].position; ++i)
        reached = static_cast<int>(i);
    }
  }
  if (reached < 0) {
    SendMessageW(c.markersList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    return;
  }
  SendMessageW(c.markersList, LB_SETCURSEL, static_cast<WPARAM>(reached), 0);
  SendMessageW(c.markersList, LB_SETTOPINDEX, static_cast<WPARAM>(reached), 0);
}

void RefreshTrackList() {
  const WindowControls& c = g_controls;
  if (c.window == nullptr) return;
  g_window.trackRows =
      g_window.callbacks.GetTrackRows ? g_window.callbacks.GetTrackRows() : std::vector<BackingTrackRow>{};
  HWND list = c.tracksList;
  if (list == nullptr) return;
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, kTrackRowHeight);
  const std::vector<BackingTrackRow>& rows = g_window.trackRows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::wstring name = Utf8ToWide(rows[i].name);
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0) SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(i));
  }
  if (!rows.empty()) {
    const int top = std::clamp(g_window.tracksTopIndex, 0, static_cast<int>(rows.size()) - 1);
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  }
  InvalidateRect(list, nullptr, FALSE);
}
