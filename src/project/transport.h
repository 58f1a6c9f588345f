// The host's transport, tempo map, play rate, repeat toggle and the settings the module borrows.
// Every setting the module changes is saved once before the first change and given back by a restore.
#pragma once

#include <optional>

constexpr int kRepeatToggleCommand = 1068;

// Play position in seconds; 0 when the host lacks the function.
double HostPlayPosition();
// Bit 0 of the host's play state; false when the host lacks the function.
bool HostIsPlaying();

double GetMasterPlayRate();
bool SetMasterPlayRate(double rate);
void RestorePitchShiftMode();

bool IsRepeatOn();
bool SetRepeat(bool wanted);
// Saves the repeat state into the caller's pair once, then switches repeat off.
void SaveAndDisableRepeat(bool& repeatSaved, bool& repeatWasOn);

// Saves "smoothseek" (once) and switches its bits 0 and 1 on; false when the setting is not available,
// in which case nothing stays saved.
bool SaveAndEnableSmoothSeek();
bool IsSmoothSeekSaved();
bool RestoreSmoothSeek();

bool ClearTimeSelection();

// The time selection, which the host links to the loop points.
struct TimeRange {
  double start = 0.0;
  double end = 0.0;
};
// An engine that changes the selection keeps what it found there in its own pair and gives that back
// when it stops, so that the user's selection survives a show or a practise run.
void SaveTimeSelectionOnce(bool& saved, TimeRange& range);
void RestoreTimeSelection(bool& saved, TimeRange& range);

struct TimeSignature {
  bool valid = false;
  int numerator = 0;
  int denominator = 0;
  double tempo = 0.0;
};
TimeSignature GetTimeSignatureAt(double time);

// A host configuration variable as a 32-bit integer; absent when the host does not give it with at
// least 4 bytes.
std::optional<int> ReadConfigInt(const char* name);
bool WriteConfigInt(const char* name, int value);
