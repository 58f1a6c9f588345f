// The host's transport, tempo map, play rate, repeat toggle and the settings the module borrows.
// Every setting the module changes is saved once before the first change and given back by a restore.
#pragma once

#include <optional>

constexpr int kRepeatToggleCommand = 1068;

// The play position in seconds.
double HostPlayPosition();
// Bit 0 of the host's play state.
bool HostIsPlaying();

// The edit cursor to `time`, the view scrolled to it; a running playback is left where it is.
void MoveEditCursor(double time);
// The edit cursor to `time` with playback following it (the view stays): a seek while playing.
void SeekPlayback(double time);
void PressPlay();
void PressStop();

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

void ClearTimeSelection();

// The time selection, which the host links to the loop points.
struct TimeRange {
  double start = 0.0;
  double end = 0.0;
};
// An engine that changes the selection keeps what it found there in its own pair and gives that back
// when it stops, so that the user's selection survives a show or a practise run.
void SaveTimeSelectionOnce(bool& saved, TimeRange& range);
void RestoreTimeSelection(bool& saved, TimeRange& range);
// Sets the time selection, and so the loop points, to `range`.
void SetLoopRange(TimeRange range);

struct TimeSignature {
  bool valid = false;
  int numerator = 0;
  int denominator = 0;
  double tempo = 0.0;
};
TimeSignature GetTimeSignatureAt(double time);
// The tempo at `time` in beats per minute of the time signature's beat; 0 when the host cannot tell.
double DividedBpmAt(double time);

// Where a time falls in the bars of the tempo map.
struct BeatPosition {
  double beatInBar = 0.0;  // beats since the bar line before
  int beatsPerBar = 0;
  double fullBeats = 0.0;  // beats since the project start
};
// Absent when the host cannot convert between time and beats (both ways are needed for bar sums).
std::optional<BeatPosition> BeatPositionAt(double time);
// The time of `fullBeats` beats since the project start; not finite when the host cannot tell.
double TimeOfBeats(double fullBeats);

// A host configuration variable as a 32-bit integer; absent when the host does not give it with at
// least 4 bytes.
std::optional<int> ReadConfigInt(const char* name);
bool WriteConfigInt(const char* name, int value);
