// The live page's contents: the rows of the live setlist and the texts of the show panel.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "ui/live_texts.h"
#include "ui/win32/dpi.h"
#include "ui/win32/row_records.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

// The cache holds the text last stored, so an unchanged text returns false and its line isn't
// repainted. The store is part of the test: a second call with the same text reports no change.
bool StoreWhenChanged(std::wstring& cache, const std::wstring& text) {
  if (cache == text) return false;
  cache = text;
  return true;
}

// width, top and bottom are 96-DPI figures and become window pixels here. The background isn't
// erased (FALSE), because PaintPage fills the client area before it draws.
void InvalidateLine(WindowState& w, HWND window, int width, int top, int bottom) {
  const RECT line = Scaled(w, RECT{15, top, width - 15, bottom});
  InvalidateRect(window, &line, FALSE);
}

}  // namespace

void RefreshLiveList(WindowState& w) {
  HWND list = w.controls.liveSetlistList;
  if (list == nullptr) return;
  const std::vector<LiveRowData> rows = CurrentLiveRows(w.app);
  std::vector<RowRecord> records;
  records.reserve(rows.size());
  // Stays -1 when no row is the current one; if several were marked, the last would win.
  int current = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LiveRowData& data = rows[i];
    RowRecord row;
    row.number = data.number;
    row.isPause = data.isPause;
    row.autoStart = data.autoStart;
    row.played = data.played;
    row.missing = data.missing;
    row.title = Utf8ToWide(LiveRowTitleText(data));
    row.duration = Utf8ToWide(data.duration);
    records.push_back(std::move(row));
    if (data.current) current = static_cast<int>(i);
  }
  // Ownership of the records passes on here; the list and its current row are replaced together.
  ReplaceRowRecords(list, std::move(records), L" ", current);
}

void UpdateLiveTexts(WindowState& w) {
  HWND window = w.controls.window;
  if (window == nullptr) return;
  std::wstring* caches = w.textCaches;
  const ShowSnapshot& snap = w.app.ui.snapshot;

  const std::wstring song = Utf8ToWide(CurrentItemTitle(w.app));
  const std::wstring clock = Utf8ToWide(FormatHms(snap.clock.elapsedSeconds));

  // The empty flags are read before either cache is written below. A text that comes back unset
  // leaves its cache as it was.
  const TempoTextUpdate tempo = CurrentTempoTexts(w.app, caches[kTimeSigText].empty(), caches[kBpmText].empty());
  bool tempoChanged = false;
  if (tempo.timeSignature)
    tempoChanged |= StoreWhenChanged(caches[kTimeSigText], Utf8ToWide(*tempo.timeSignature));
  if (tempo.bpm) tempoChanged |= StoreWhenChanged(caches[kBpmText], Utf8ToWide(*tempo.bpm));

  // Each text is compared in a statement of its own, so every cache is brought up to date
  // whichever of the others changed.
  const bool statusChanged =
      StoreWhenChanged(caches[kStatusText], Utf8ToWide(LiveStatusText(snap.clock.status, snap.playing)));
  const bool songChanged = StoreWhenChanged(caches[kSongText], song);
  const bool clockChanged = StoreWhenChanged(caches[kClockText], clock);
  const bool delayChanged = StoreWhenChanged(
      caches[kDelayText], Utf8ToWide(DelayText(snap.clock.hasDelay, snap.clock.delaySeconds)));

  RECT client{};
  GetClientRect(window, &client);
  const int width = Unscaled(w, client.right);
  // These bands have the tops and bottoms that PaintShowPanel draws its lines at; a line moved
  // there must move here too, or its old text stays on screen.
  if (statusChanged) InvalidateLine(w, window, width, 83, 108);
  if (songChanged) InvalidateLine(w, window, width, 118, 150);
  // Clock and tempo share one painted line, so a change of either repaints it.
  if (clockChanged || tempoChanged) InvalidateLine(w, window, width, 164, 194);
  if (delayChanged) InvalidateLine(w, window, width, 201, 226);
}
