// The record each row of the two setlist lists carries as its item data; the list owns it.
// One record kind serves both lists, so one routine frees the rows of either.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct RowRecord {
  std::uint64_t number = 0;  // song number counting songs only; live list: 0 for a pause,
                             // setup list: the number of songs before the pause
  int regionId = -1;
  bool isPause = false;
  bool autoStart = false;
  bool played = false;            // live list only
  bool autoStartAllowed = false;  // setup list only
  bool missing = false;           // a song whose region is not in the project: marked after its title
  std::wstring title;             // as shown: the live list's has the auto-start mark already
  std::wstring duration;
};

using LiveRow = RowRecord;
using SetupRow = RowRecord;

// The record of a row, or null when the row has none.
const RowRecord* RowRecordOf(HWND list, int row);
// Frees every row's record; the rows stay until the list is emptied.
void FreeRowRecords(HWND list);
// Frees the list's records and empties it, then adds one row with `text` per record, in order; the row
// at `selected` (none when -1) is selected as soon as it is added.
void ReplaceRowRecords(HWND list, std::vector<RowRecord> records, const wchar_t* text, int selected = -1);
