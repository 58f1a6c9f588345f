// The record each row of the two setlist lists carries as its item data; the list owns it.
// One record kind serves both lists, so one routine frees the rows of either.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct RowRecord {
  std::uint64_t number = 0;  // song number counting songs only; live list: 0 for a pause,
                             // setup list: the number of songs before the pause
  int regionId = -1;
  bool isPause = false;
  bool autoStart = false;
  bool played = false;            // live list only
  bool autoStartAllowed = false;  // setup list only
  std::wstring title;             // as shown: the live list's has the auto-start mark already
  std::wstring duration;
};

using LiveRow = RowRecord;
using SetupRow = RowRecord;

// The record of a row, or null when the row has none.
const RowRecord* RowRecordOf(HWND list, int row);
// Adds a row with `text` owning `record`; the record is freed when adding fails.
void AddRowWithRecord(HWND list, const wchar_t* text, RowRecord* record);
// Frees every row's record; the rows stay until the list is emptied.
void FreeRowRecords(HWND list);
