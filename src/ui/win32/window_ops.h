// Operations the window's files share that are not part of the seam the portable code calls.
#pragma once

#include <windows.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "app/interface_state.h"
#include "project/tracks.h"
#include "show/snapshot.h"
#include "ui/text_format.h"

// Which of the window's six text caches holds which live-page text.
enum TextCache { kStatusText = 0, kSongText, kClockText, kTimeSigText, kBpmText, kDelayText };

// The window's outer size, fixed: it is made at this size and cannot be resized.
constexpr int kWindowWidth = 560;
constexpr int kWindowHeight = 800;

// The window procedure of the "GigboltWindow" class.
LRESULT CALLBACK GigboltWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creation and release of the children (WM_CREATE / WM_DESTROY); the release forgets every handle,
// the window's too.
struct WindowState;
void CreateChildControls(WindowState& w, HWND window);
// The controls' fonts made afresh for the window's DPI.
void RenewWindowFonts(WindowState& w);
void ReleaseChildControls(WindowState& w);

// WM_COMMAND and WM_SETLIST_ROW_ACTION.
void HandleCommand(WindowState& w, int id, int code, HWND control);
void HandleRowAction(WindowState& w, int row, int action);

// The live page's texts, repainting only the lines whose text changed.
void UpdateLiveTexts(WindowState& w);
// Shows, enables and captions the current page's buttons as the show's state says; hides the live
// controls on the other pages.
void UpdateButtonLabels(WindowState& w);
// Selects the live list's current row and scrolls so the two rows after it stay in view.
void ScrollLiveListToCurrent(WindowState& w);

// Selects the rate chooser's entry nearest to `rate` ("normal" unless another is strictly nearer).
void SelectNearestRate(HWND combo, double rate);
// Rebuilds the sound-check track list from the track-rows callback.
void RefreshTrackList(WindowState& w);
// Rebuilds the sound-check track list from rows already fetched.
void ShowTrackRows(WindowState& w, std::vector<BackingTrackRow> rows);

// Show and enable state of one control.
void SetShownEnabled(HWND control, bool shown, bool enabled);
// Hides every control placed on any of `pages` (a set of page bits).
void HideControlsOfPages(WindowState& w, unsigned pages);
// Shows each of `controls` that exists.
void ShowAll(std::initializer_list<HWND> controls);
// The live page's controls that leave it together with the live page: all but "EXIT LIVE MODE".
using LiveGroup = std::array<HWND, 7>;
LiveGroup LiveGroupControls(WindowState& w);
// Disables and hides without moving, resizing, reordering or activating.
void ParkControl(HWND control);
// A toggle's on-state lives in its window user data (its check state follows).
void SetToggle(HWND button, bool on);
bool ToggleIsOn(HWND button);
// The selected entry's item data; false when nothing is selected.
bool ComboSelectionData(HWND combo, LRESULT& data);
// Empties a chooser and adds the entries in order with their item data; selects `selected` unless -1.
void FillChooser(HWND combo, const std::vector<ChooserEntry>& entries, int selected);
// Selects the first entry whose item data equals `data`; false when none has it.
bool SelectComboEntryByData(HWND combo, LRESULT data);

// What the live transport rules give the live page's controls.
struct ButtonState {
  bool shown = false;
  bool enabled = false;
};
struct LiveButtonStates {
  ButtonState startShow, endShow, playNext, playSelected, stop, showSetup, exitLive, liveList;
  const wchar_t* playSelectedText = nullptr;  // null: leave the caption as it is
};
LiveButtonStates LiveButtonRules(const ShowSnapshot& snapshot, LiveTransport transport, bool laterItem);

// The window steps of a page transition, run after the state changed.
void WindowEnterPage(WindowState& w, Page page);
// The window steps of the per-tick refresh, run after the snapshot was copied.
void WindowRefreshFromEngine(WindowState& w);

void LayoutPage(WindowState& w);
// The top of the menu's column of buttons in a client area `height` high (96-DPI units): below the logo,
// moved up (and the logo made smaller) where the window is cut to a short screen.
int MenuColumnTop(int height);
// Shows the setup page's UNDO exactly while a removal can be undone: lays the page out when that changed.
void SyncUndoButton(WindowState& w);
// LayoutPage, then invalidate the window without erasing and update it at once.
void LayoutAndRepaint(WindowState& w);
void InvalidateWindow(WindowState& w, bool erase);
void RefreshLiveList(WindowState& w);
// Invalidates the live list without erasing; `update` repaints it at once.
void InvalidateLiveList(WindowState& w, bool update);
void RefreshSetupPage(WindowState& w);
void UpdateExceedWarning(WindowState& w);
void RefreshPractiseChoices(WindowState& w);
// Practise controls and the reached marker; a count-in belongs to the active run, so `active` covers it.
void UpdatePractiseStatus(WindowState& w, double position, bool active, bool playing);

// Control state that follows the interface state.
void SyncOptionChecks(WindowState& w);
void SyncLoopButton(WindowState& w);
void SyncPreCountButtons(WindowState& w);
// Check box and hour/minute combos from the auto-start settings (enabled state and selection).
void SyncAutoStartControls(WindowState& w);
// Selects the chooser entry whose item data equals `choice`; false when there is none.
bool SelectPractiseStartEntry(WindowState& w, int choice);
bool SelectPractiseStopEntry(WindowState& w, int choice);
void SelectRateEntry(WindowState& w, int index);

// Forgets what the per-tick refresh remembered, so the next tick lays out and scrolls.
void ForgetRefreshMemory(WindowState& w);
// The live texts are sent to their controls again on the next refresh.
void ForgetTextCaches(WindowState& w);
void ForgetAboutScroll(WindowState& w);
