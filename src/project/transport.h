// The host's transport, tempo map, play rate, repeat toggle and the settings the module borrows.
// These are the bare host calls; what the module borrows goes through the settings keeper.
#pragma once

#include <optional>

constexpr int kRepeatToggleCommand = 1068;

// Whether the host's transport functions are bound (they are from the load to the unload).
bool HostTransportBound();

// The play position in seconds.
double HostPlayPosition();
// Bit 0 of the host's play state.
bool HostIsPlaying();
// Bit 1: paused, the position standing where playback will resume.
bool HostIsPaused();

// The edit cursor to `time`, the view scrolled to it; a running playback is left where it is.
void MoveEditCursor(double time);
// The edit cursor to `time` with playback following it (the view stays): a seek while playing.
void SeekPlayback(double time);
void PressPlay();
void PressStop();

double GetMasterPlayRate();
// Whether the host lets the module change the play rate.
bool CanChangePlayRate();
// Sets the rate as it stands; a rate within a millionth of 1 is exactly 1. The pitch mode that goes
// with a changed rate is the settings keeper's (borrowed_settings.h).
bool SetMasterPlayRate(double rate);

bool IsRepeatOn();
bool SetRepeat(bool wanted);
void ClearTimeSelection();

// The time selection, which the host links to the loop points.
struct TimeRange {
  double start = 0.0;
  double end = 0.0;
};
TimeRange ReadTimeSelection();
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
