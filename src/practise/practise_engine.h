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
  bool repeatSaved = false;
  bool repeatWasOn = false;
  bool selectionSaved = false;
  TimeRange selectionBefore;  // the loop sets the selection; the user's comes back at the stop
  bool metronomeSaved = false;
  int metronomeValue = 0;  // "projmetroen"
  bool prerollSaved = false;
  int prerollValue = 0;  // "preroll"
};

// The bound practise engine; there is one exactly while the module's state exists.
PractiseEngine& ThePractise();
// Makes `engine` (may be null) the bound one and returns the one bound before.
PractiseEngine* BindPractiseEngine(PractiseEngine* engine);

void StartPractise();
bool PrepareHostForPractise();
void RestorePractiseSettings();
void StopPractise();
// Ends a practise run wherever it is: the host stops playing it, then the run stops.
void EndPractiseRun();
void PractiseTick();
