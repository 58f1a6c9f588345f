// Plays one song section at a chosen rate, optionally looped and after a count-in.
#pragma once

#include <cstdint>

#include "project/transport.h"

struct PractiseEngine {
  bool active = false;
  bool countingIn = false;
  bool playing = false;
  double startPos = 0.0;
  double stopPos = 0.0;
  double bpm = 0.0;
  double runRate = 1.0;
  int beats = 0;
  std::uint64_t deadlineTick = 0;
  bool loop = false;
};

// The bound practise engine; there is one exactly while the module's state exists.
PractiseEngine& ThePractise();
// Makes `engine` (may be null) the bound one and returns the one bound before.
PractiseEngine* BindPractiseEngine(PractiseEngine* engine);

// What the practise page chose for a run: the song (a region number), its start and stop (an index
// into the song's markers; any other value means the song's own start or end), the rate and the
// count-in length (0, 4 or 8 beats).
struct PractiseRun {
  int regionId = -1;
  int startChoice = -1;
  int stopChoice = -1;
  double rate = 1.0;
  int preCountBeats = 0;
};

enum class PractiseStart {
  Started,
  Refused,          // nothing to play, a run already active, or the host lacks what a run needs
  NoTempo,          // the host gives no tempo at the section's start
  ClickNotWritten,  // the count-in click could not be written to the temporary folder
};

PractiseStart StartPractise(const PractiseRun& run);
// Borrows what a run changes in the host (the settings keeper gives it all back at the stop).
bool PrepareHostForPractise();
void StopPractise();
// Ends a practise run wherever it is: the host stops playing it, then the run stops.
void EndPractiseRun();
void PractiseTick();
