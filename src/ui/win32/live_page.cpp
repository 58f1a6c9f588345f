// The live page's contents: the rows of the live setlist and the texts of the show panel.
#include <windows.h>

#include <string>
#include <vector>

#include "host/host_api.h"
#include "project/markers.h"
#include "project/transport.h"
#include "ui/page_texts.h"
#include "ui/win32/row_records.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/window_hooks.h"

namespace {

enum TextCache { kStatusText = 0, kSongText, kClockText, kTimeSigText, kBpmText, kDelayText };

bool StoreWhenChanged(std::wstring& cache, const std::wstring& text) {
  if (cache == text) return false;
  cache = text;
  return true;
}

std::wstring Ascii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void InvalidateLine(HWND window, int width, int top, int bottom) {
  const RECT line{15, top, width - 15, bottom};
  InvalidateRect(window, &line, FALSE);
}

}  // namespace

void RefreshLiveList() {
  HWND list = g_controls.liveSetlistList;
  if (list == nullptr) return;
  FreeRowRecords(list);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  const Setlist* setlist = g_window.setlist;
  if (setlist == nullptr) return;
  const std::vector<Region> regions = ListRegions();
  std::uint64_t songs = 0;
  for (std::size_t i = 0; i < setlist->items.size(); ++i) {
    const SetlistItem& item = setlist->items[i];
    RowRecord* row = new RowRecord;
    row->regionId = item.regionId;
    row->isPause = item.isPause;
    row->autoStart = item.autoStart;
    if (item.isPause) {
      row->title = L"PAUSE";
    } else {
      const Region* region = FindRegionIn(regions, item.regionId);
      row->number = songs + 1;
      row->played = IsPlayed(static_cast<int>(i));
      row->title = Utf8ToWide(SongTitle(item.regionId, region));
      row->duration = Ascii(FormatMmSs(region != nullptr ? region->end - region->start : 0.0));
      ++songs;
    }
    AddRowWithRecord(list, L" ", row);
    if (static_cast<int>(i) == setlist->currentIndex)
      SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
}

void UpdateLiveTexts() {
  HWND window = g_controls.window;
  if (window == nullptr) return;
  std::wstring* caches = g_window.textCaches;
  const ShowSnapshot& snap = g_window.snapshot;

  const std::wstring song = Utf8ToWide(CurrentItemTitle());
  const std::wstring clock = Ascii(FormatHms(snap.elapsedSeconds));

  const double position = HostPlayPosition();
  const TimeSignature sig = GetTimeSignatureAt(position);
  bool tempoChanged = false;
  if (sig.valid) {
    tempoChanged |= StoreWhenChanged(caches[kTimeSigText], Ascii(TimeSignatureText(sig.numerator, sig.denominator)));
    tempoChanged |= StoreWhenChanged(caches[kBpmText], Ascii(BpmText(sig.tempo)));
  } else {
    // Without a time signature the last known texts stay; only empty ones are filled.
    if (caches[kTimeSigText].empty()) {
      caches[kTimeSigText] = L"--";
      tempoChanged = true;
    }
    if (caches[kBpmText].empty()) {
      const double bpm =
          g_host.TimeMap_GetDividedBpmAtTime != nullptr ? g_host.TimeMap_GetDividedBpmAtTime(position) : 0.0;
      caches[kBpmText] = Ascii(FallbackBpmText(bpm));
      tempoChanged = true;
    }
  }

  const bool statusChanged =
      StoreWhenChanged(caches[kStatusText], Ascii(LiveStatusText(snap.status, snap.playing)));
  const bool songChanged = StoreWhenChanged(caches[kSongText], song);
  const bool clockChanged = StoreWhenChanged(caches[kClockText], clock);
  const bool delayChanged = StoreWhenChanged(caches[kDelayText], Ascii(DelayText(snap.hasDelay, snap.delaySeconds)));

  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right;
  if (statusChanged) InvalidateLine(window, width, 83, 108);
  if (songChanged) InvalidateLine(window, width, 118, 150);
  if (clockChanged || tempoChanged) InvalidateLine(window, width, 164, 194);
  if (delayChanged) InvalidateLine(window, width, 201, 226);
}
