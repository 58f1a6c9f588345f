// Plays one song section at a chosen rate, optionally looped and after a count-in.
#pragma once

#include <cstdint>

#include "practise/count_in_click.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "project/transport.h"

// What a run borrows of the host goes through `settings`, the one keeper, given at construction.
struct PractiseEngine {
  PractiseEngine(SettingsKeeper& keeper, ProjectReading& projectReading)
      : settings(keeper), reading(projectReading) {}
  PractiseEngine(const PractiseEngine&) = delete;
  PractiseEngine& operator=(const PractiseEngine&) = delete;

  SettingsKeeper& settings;
  // The project's markers and regions, as the app's state reads them.
  ProjectReading& reading;
  // The click of the last count-in, kept until the next one or until it is released.
  CountInClick countIn;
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

PractiseStart StartPractise(PractiseEngine& practise, const PractiseRun& run);
// Borrows what a run changes in the host (the settings keeper gives it all back at the stop).
bool PrepareHostForPractise(PractiseEngine& practise);
void StopPractise(PractiseEngine& practise);
// Ends a practise run wherever it is: the host stops playing it, then the run stops.
void EndPractiseRun(PractiseEngine& practise);
void PractiseTick(PractiseEngine& practise);
