// Plays the setlist's songs through the host's own transport, with seamless hand-over.
#pragma once

#include <cstdint>

#include "show/setlist.h"

struct LiveEngine {
  Setlist* setlist = nullptr;
  bool playing = false;
  int regionId = -1;
  double regionStart = 0.0;
  double regionEnd = 0.0;
  bool repeatWasOn = false;
  bool repeatSaved = false;
  bool songEnded = false;
  bool nextQueued = false;
  int queuedFromIndex = -1;
  int queuedRegionId = -1;
  double queuedStart = 0.0;
  double queuedEnd = 0.0;
};

extern LiveEngine g_liveEngine;

// Returns the engine to stopped with everything cleared, referring to `setlist`.
void ResetLiveEngine(Setlist* setlist);

bool PlayCurrent();
bool PlayNext();
bool StopEngine();
void StopLive();
void LiveTick();
void DetectUserStop(bool wasPlaying, bool hostPlayingBefore, std::uint64_t now);
void AfterSongStep();
bool StartShow();
