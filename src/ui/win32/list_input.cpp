// The two list subclasses: a click on an in-row button of the setup list becomes a row action, a click
// on a track row's mute or solo area becomes a command.
//
// A click is a press and a release on the same button of the same row: the list is rebuilt after an
// action, so a release alone (the second half of a double click, or a press that slid onto another row)
// would act on a row the user never pointed at. The second press of a double click starts no click of its
// own, so a double click acts once. Every mouse message still reaches the list itself: it selects on the
// press and lets go of the mouse on the release, so the next click anywhere reaches what it was aimed at.
#include "ui/win32/list_input.h"

#include <windowsx.h>

#include <algorithm>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "ui/win32/dpi.h"
#include "ui/win32/row_geometry.h"
#include "ui/win32/row_records.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_state.h"

namespace {

// The command ids leave room for this many rows of each kind.
constexpr int kTrackClickRows = kIdTrackMuteLast - kIdTrackMuteFirst + 1;

LRESULT PassOn(const ListInput& input, HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  return input.previous != nullptr ? CallWindowProcW(input.previous, list, message, wParam, lParam)
                                   : DefWindowProcW(list, message, wParam, lParam);
}

LRESULT HandleMouse(WindowState& w, ListInput& input, HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      input.pressed = input.hit(w, list, lParam);
      break;
    case WM_LBUTTONDBLCLK:
      input.pressed = RowButton{};
      break;
    case WM_LBUTTONUP: {
      const RowButton pressed = input.pressed;
      input.pressed = RowButton{};
      const RowButton released = input.hit(w, list, lParam);
      // The list hears of the release first, so it has let go of the mouse before the action.
      const LRESULT result = PassOn(input, list, message, wParam, lParam);
      if (released.button >= 0 && released == pressed) input.act(list, released);
      return result;
    }
    default:
      break;
  }
  return PassOn(input, list, message, wParam, lParam);
}

// The row under a point of the list's client area; -1 outside its rows.
int RowAt(HWND list, int x, int y) {
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int top = std::max(0, static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)));
  RECT client{};
  GetClientRect(list, &client);
  if (count <= 0 || height <= 0 || x < 0 || y < 0 || x >= client.right || y >= client.bottom) return -1;
  const int row = top + y / height;
  return row < count ? row : -1;
}

int ClientWidth(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  return client.right;
}

// The in-row buttons' places are 96-DPI figures, as the rows are painted.
RowButton SetupButtonAt(WindowState& w, HWND list, LPARAM point) {
  const int row = RowAt(list, GET_X_LPARAM(point), GET_Y_LPARAM(point));
  const int x = Unscaled(w, GET_X_LPARAM(point));
  if (row < 0) return {};
  const RowRecord* record = RowRecordOf(list, row);
  // Pauses never have the "A" button.
  const bool hasAutoStartButton = record != nullptr && record->autoStartAllowed;
  const int action = SetupRowActionAt(x, Unscaled(w, ClientWidth(list)), hasAutoStartButton);
  return action >= 0 ? RowButton{row, action} : RowButton{};
}

void PostRowAction(HWND list, RowButton button) {
  PostMessageW(GetParent(list), WM_SETLIST_ROW_ACTION,
               MAKEWPARAM(static_cast<WORD>(button.row), static_cast<WORD>(button.button)),
               reinterpret_cast<LPARAM>(list));
}

enum TrackButton { kMute = 0, kSolo = 1 };

RowButton TrackButtonAt(WindowState& w, HWND list, LPARAM point) {
  const int row = RowAt(list, GET_X_LPARAM(point), GET_Y_LPARAM(point));
  const int x = Unscaled(w, GET_X_LPARAM(point));
  if (row < 0) return {};
  const int W = Unscaled(w, ClientWidth(list));
  if (InArea(kMuteArea, x, W)) return {row, kMute};
  if (InArea(kSoloArea, x, W)) return {row, kSolo};
  return {};
}

void SendTrackCommand(HWND list, RowButton button) {
  // A row past the ids' room would reach another row's command; such a click does nothing.
  if (button.row >= kTrackClickRows) return;
  const int id = (button.button == kMute ? kIdTrackMuteFirst : kIdTrackSoloFirst) + button.row;
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(list));
}

LRESULT CALLBACK SetupListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* w = StateOf(GetParent(list));
  if (w == nullptr) return DefWindowProcW(list, message, wParam, lParam);
  return HandleMouse(*w, w->setupInput, list, message, wParam, lParam);
}

LRESULT CALLBACK TracksListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* w = StateOf(GetParent(list));
  if (w == nullptr) return DefWindowProcW(list, message, wParam, lParam);
  return HandleMouse(*w, w->tracksInput, list, message, wParam, lParam);
}

void Install(ListInput& input, HWND control, WNDPROC proc, RowButton (*hit)(WindowState&, HWND, LPARAM),
             void (*act)(HWND, RowButton)) {
  input = ListInput{};
  input.hit = hit;
  input.act = act;
  if (control == nullptr) return;
  input.previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

bool SongsMayBeChosen(const WindowState& w) {
  return Allowed(GuardedAction::ChooseSong, MusicPlaying{w.app.ui.snapshot.playing, false});
}

LRESULT CALLBACK LiveListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* w = StateOf(GetParent(list));
  if (w == nullptr) return DefWindowProcW(list, message, wParam, lParam);
  if (!SongsMayBeChosen(*w)) {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        SetFocus(list);
        return 0;
      case WM_LBUTTONUP:
        return 0;
      case WM_KEYDOWN:
        if (ScrollListByKey(list, wParam)) return 0;
        break;
      default:
        break;
    }
  }
  return w->liveListPrevious != nullptr ? CallWindowProcW(w->liveListPrevious, list, message, wParam, lParam)
                                        : DefWindowProcW(list, message, wParam, lParam);
}

}  // namespace

bool ScrollListByKey(HWND list, WPARAM key) {
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  const int visible = std::max(1, height > 0 ? static_cast<int>(client.bottom) / height : 1);
  const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  int target = top;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      target = top - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      target = top + 1;
      break;
    case VK_PRIOR:
      target = top - visible;
      break;
    case VK_NEXT:
      target = top + visible;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count;
      break;
    default:
      return false;
  }
  target = std::clamp(target, 0, std::max(0, count - visible));
  if (target != top) SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(target), 0);
  return true;
}

void InstallLiveListInput(WindowState& w, HWND liveList) {
  w.liveListPrevious = nullptr;
  if (liveList == nullptr) return;
  w.liveListPrevious = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(liveList, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LiveListProc)));
}

int SetupRowActionAt(int x, int width, bool hasAutoStartButton) {
  const int start = RowButtonsLeft(width, hasAutoStartButton);
  if (x < start || x >= start + RowButtonsWidth(hasAutoStartButton)) return -1;
  const int offset = x - start;
  if (offset % kRowButtonStep >= kRowButtonWidth) return -2;
  return offset / kRowButtonStep + (hasAutoStartButton ? 0 : 1);
}

void InstallListInput(WindowState& w, HWND setupList, HWND tracksList) {
  Install(w.setupInput, setupList, SetupListProc, SetupButtonAt, PostRowAction);
  Install(w.tracksInput, tracksList, TracksListProc, TrackButtonAt, SendTrackCommand);
}
