// The practise and sound-check pages' contents: the song, start and stop choosers, the markers list,
// the controls' state while practise plays, and the track rows.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "ui/practise_texts.h"
#include "ui/win32/row_geometry.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

// Acts only when the control's state differs from the wanted one, so a status update that changes
// nothing makes no EnableWindow call. A null control is skipped.
void EnableWhenDifferent(HWND control, bool enabled) {
  if (control == nullptr) return;
  if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled ? TRUE : FALSE);
}

}  // namespace

// All four controls must exist, or nothing changes, the stored region id included.
void RefreshPractiseChoices(WindowState& w) {
  const WindowControls& c = w.controls;
  if (c.window == nullptr || c.practiseSongCombo == nullptr || c.practiseStartCombo == nullptr ||
      c.practiseStopCombo == nullptr || c.markersList == nullptr)
    return;
  // Everything below comes from this one result, so the choosers, the markers and practiseRegionId
  // agree with each other.
  const PractiseChoices choices = CurrentPractiseChoices(w.app);
  FillChooser(c.practiseSongCombo, choices.songs.entries, choices.songs.selected);
  w.app.ui.practiseRegionId = choices.songs.regionId;
  FillChooser(c.practiseStartCombo, choices.markers.start, choices.markers.startSelected);
  FillChooser(c.practiseStopCombo, choices.markers.stop, choices.markers.stopSelected);
  // Emptying the list also drops its highlighted row; UpdatePractiseStatus sets it again.
  SendMessageW(c.markersList, LB_RESETCONTENT, 0, 0);
  for (const std::string& text : choices.markers.markerTexts) {
    const std::wstring wide = Utf8ToWide(text);
    SendMessageW(c.markersList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

// Does nothing away from the practise and sound-check pages. `active` decides which controls are
// enabled, while `playing` and `position` only decide the highlighted marker.
void UpdatePractiseStatus(WindowState& w, double position, bool active, bool playing) {
  const WindowControls& c = w.controls;
  if (c.window == nullptr || (w.app.ui.page != Page::PRACTISE && w.app.ui.page != Page::SOUND_CHECK)) return;
  const MusicPlaying music{w.app.ui.snapshot.playing, active};
  EnableWhenDifferent(c.practiseStopButton, active);
  for (HWND h : {c.practisePlayButton, c.preCount4Button, c.preCount8Button, c.loopButton,
                 c.practiseSongCombo, c.practiseStartCombo, c.practiseStopCombo})
    EnableWhenDifferent(h, Allowed(GuardedAction::PractiseChoice, music));
  for (HWND h : {c.exitPractiseButton, c.soundCheckExitButton})
    EnableWhenDifferent(h, Allowed(GuardedAction::LeaveShow, music));
  if (c.markersList == nullptr) return;
  // With -1, LB_SETCURSEL clears the highlight, and the list stays scrolled where it was. From 0
  // up, the marker is selected and scrolled to the top.
  const int reached = CurrentMarkerHighlight(w.app, playing, position);
  SendMessageW(c.markersList, LB_SETCURSEL, static_cast<WPARAM>(reached), 0);
  if (reached >= 0) SendMessageW(c.markersList, LB_SETTOPINDEX, static_cast<WPARAM>(reached), 0);
}

void RefreshTrackList(WindowState& w) {
  if (w.controls.window == nullptr) return;
  ShowTrackRows(w, TrackRows());
}

// The rows are stored in the interface state before the list is looked up, so they are kept even
// when there is no list to fill.
void ShowTrackRows(WindowState& w, std::vector<BackingTrackRow> rowsToShow) {
  const WindowControls& c = w.controls;
  if (c.window == nullptr) return;
  w.app.ui.trackRows = std::move(rowsToShow);
  HWND list = c.tracksList;
  if (list == nullptr) return;
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  SendMessageW(list, LB_SETITEMHEIGHT, 0, kTrackRowHeight);
  const std::vector<BackingTrackRow>& rows = w.app.ui.trackRows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::wstring name = Utf8ToWide(rows[i].name);
    const LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The list reports where it put the row, and the row's item data holds its position in
    // ui.trackRows. The two are kept apart, so a row finds its track by item data and not by its
    // place in the list. A negative result means the row was not added.
    if (index >= 0) SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(i));
  }
  // The clamp needs at least one row, as its upper bound would otherwise be -1, below the lower
  // one. A stored top index of 12 with 5 rows becomes 4.
  if (!rows.empty()) {
    const int top = std::clamp(w.app.ui.tracksTopIndex, 0, static_cast<int>(rows.size()) - 1);
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  }
  InvalidateRect(list, nullptr, FALSE);
}
