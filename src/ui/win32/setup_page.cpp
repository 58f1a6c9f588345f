// The setup page's contents: regions still to add, the setlist rows, and the summary texts.
#include <windows.h>

#include <string>
#include <vector>

#include "project/markers.h"
#include "ui/page_texts.h"
#include "ui/win32/row_records.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/window_hooks.h"

namespace {

// A region this number marks is never offered for the setlist.
constexpr int kHiddenRegionNumber = 99;

bool InSetlist(const Setlist& setlist, int regionId) {
  for (const SetlistItem& item : setlist.items)
    if (item.regionId == regionId) return true;
  return false;
}

void SetWideText(HWND control, const std::string& text) {
  if (control == nullptr) return;
  SetWindowTextW(control, Utf8ToWide(text).c_str());
}

void FillRegionCombo(HWND combo, const Setlist& setlist, const std::vector<Region>& regions) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const Region& region : regions) {
    if (region.id == kHiddenRegionNumber || InSetlist(setlist, region.id)) continue;
    const std::wstring text = Utf8ToWide(RegionChoiceText(region));
    const LRESULT index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), region.id);
  }
  if (SendMessageW(combo, CB_GETCOUNT, 0, 0) <= 0)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"All songs are already in the setlist"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

// Fills the rows and returns the number of songs and their music time.
void FillSetupRows(HWND list, const Setlist& setlist, const std::vector<Region>& regions, std::uint64_t& songs,
                   double& musicSeconds) {
  FreeRowRecords(list);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  songs = 0;
  musicSeconds = 0.0;
  for (std::size_t i = 0; i < setlist.items.size(); ++i) {
    const SetlistItem& item = setlist.items[i];
    RowRecord* row = new RowRecord;
    row->regionId = item.regionId;
    row->isPause = item.isPause;
    row->autoStart = item.autoStart;
    row->autoStartAllowed = !item.isPause && (i == 0 || !setlist.items[i - 1].isPause);
    if (item.isPause) {
      row->number = songs;
      row->title = L"PAUSE";
      row->duration = L"--:--";
    } else {
      row->number = ++songs;
      const Region* region = FindRegionIn(regions, item.regionId);
      const double length = region != nullptr ? region->end - region->start : 0.0;
      row->title = Utf8ToWide(SongTitle(item.regionId, region));
      row->duration = Utf8ToWide(FormatMmSs(length));
      musicSeconds += length;
    }
    AddRowWithRecord(list, L"", row);
  }
}

void SelectDurationEntry(HWND combo, double durationSeconds) {
  if (combo == nullptr) return;
  const int wanted = DurationEntryMinutes(DurationEntryIndex(durationSeconds));
  const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == wanted) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

}  // namespace

void RefreshSetupPage() {
  const WindowControls& c = g_controls;
  if (c.window == nullptr || c.regionCombo == nullptr || c.setupSetlistList == nullptr) return;
  static const Setlist kEmpty;
  const Setlist& setlist = g_window.setlist != nullptr ? *g_window.setlist : kEmpty;
  const std::vector<Region> regions = ListRegions();
  FillRegionCombo(c.regionCombo, setlist, regions);
  std::uint64_t songs = 0;
  double musicSeconds = 0.0;
  FillSetupRows(c.setupSetlistList, setlist, regions, songs, musicSeconds);
  SelectDurationEntry(c.durationCombo, g_window.snapshot.durationSeconds);
  SetWideText(c.songsLabel, "SONGS: " + std::to_string(songs));
  if (c.backToLiveButton != nullptr) SetWindowTextW(c.backToLiveButton, L"GO BACK TO LIVE MODE");
  SetWideText(c.musicTimeLabel, "MUSIC TIME: " + FormatHms(musicSeconds));
  SetWideText(c.exceedLabel, ExceedWarningText(musicSeconds, g_window.snapshot.durationSeconds));
  InvalidateRect(c.window, nullptr, TRUE);
  const RECT summary{0, 82, 560, 180};
  InvalidateRect(c.window, &summary, FALSE);
  UpdateWindow(c.window);
}

void UpdateExceedWarning() {
  const WindowControls& c = g_controls;
  if (c.window == nullptr || c.exceedLabel == nullptr) return;
  static const Setlist kEmpty;
  const Setlist& setlist = g_window.setlist != nullptr ? *g_window.setlist : kEmpty;
  const double musicSeconds = MusicTimeSeconds(setlist, ListRegions());
  SetWideText(c.exceedLabel, ExceedWarningText(musicSeconds, g_window.snapshot.durationSeconds));
  InvalidateRect(c.window, nullptr, TRUE);
}
