// The two list subclasses: a release on an in-row button of the setup list becomes a row action, a
// release on a track row's mute or solo area becomes a command.
#include "ui/win32/list_input.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/win32/row_geometry.h"
#include "ui/win32/row_records.h"
#include "ui/win32/window_controls.h"

namespace {

WNDPROC g_setupListProc = nullptr;
WNDPROC g_tracksListProc = nullptr;

// The command ids leave room for this many rows of each kind.
constexpr int kTrackClickRows = kIdTrackMuteLast - kIdTrackMuteFirst + 1;

LRESULT PassOn(WNDPROC proc, HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc != nullptr ? CallWindowProcW(proc, list, message, wParam, lParam)
                         : DefWindowProcW(list, message, wParam, lParam);
}

LRESULT CALLBACK SetupListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LBUTTONUP) return PassOn(g_setupListProc, list, message, wParam, lParam);
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  const int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int top = std::max(0, static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0)));
  RECT client{};
  GetClientRect(list, &client);
  if (count <= 0 || height <= 0 || x < 0 || y < 0 || x >= client.right || y >= client.bottom)
    return PassOn(g_setupListProc, list, message, wParam, lParam);
  const int row = top + y / height;
  if (row >= count) return PassOn(g_setupListProc, list, message, wParam, lParam);
  const RowRecord* record = RowRecordOf(list, row);
  // Pauses never have the "A" button.
  const bool hasAutoStartButton = record != nullptr && record->autoStartAllowed;
  const int action = SetupRowActionAt(x, client.right, hasAutoStartButton);
  if (action == -1) return PassOn(g_setupListProc, list, message, wParam, lParam);
  if (action >= 0)
    PostMessageW(GetParent(list), WM_SETLIST_ROW_ACTION,
                 MAKEWPARAM(static_cast<WORD>(row), static_cast<WORD>(action)),
                 reinterpret_cast<LPARAM>(list));
  return 0;
}

LRESULT CALLBACK TracksListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_LBUTTONUP) return PassOn(g_tracksListProc, list, message, wParam, lParam);
  const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
  if (HIWORD(hit) != 0) return PassOn(g_tracksListProc, list, message, wParam, lParam);
  const int row = LOWORD(hit);
  RECT client{};
  GetClientRect(list, &client);
  const int W = client.right;
  const int x = GET_X_LPARAM(lParam);
  int id = 0;
  if (InArea(kMuteArea, x, W))
    id = kIdTrackMuteFirst + row;
  else if (InArea(kSoloArea, x, W))
    id = kIdTrackSoloFirst + row;
  if (id == 0) return PassOn(g_tracksListProc, list, message, wParam, lParam);
  // A row past the ids' room would reach another row's command; such a click does nothing.
  if (row < kTrackClickRows)
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(list));
  return 0;
}

WNDPROC Subclass(HWND control, WNDPROC proc) {
  if (control == nullptr) return nullptr;
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

}  // namespace

int SetupRowActionAt(int x, int width, bool hasAutoStartButton) {
  const int start = RowButtonsLeft(width, hasAutoStartButton);
  if (x < start || x >= start + RowButtonsWidth(hasAutoStartButton)) return -1;
  const int offset = x - start;
  if (offset % kRowButtonStep >= kRowButtonWidth) return -2;
  return offset / kRowButtonStep + (hasAutoStartButton ? 0 : 1);
}

void InstallListInput(HWND setupList, HWND tracksList) {
  g_setupListProc = Subclass(setupList, SetupListProc);
  g_tracksListProc = Subclass(tracksList, TracksListProc);
}
