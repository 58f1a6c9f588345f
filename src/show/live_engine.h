// Plays the setlist's songs through the host's own transport, with seamless hand-over.
#pragma once

#include <cstdint>
#include <functional>

#include "project/transport.h"
#include "show/setlist.h"

struct ShowState;

struct LiveEngine {
  Setlist* setlist = nullptr;
  bool playing = false;
  // The host paused the song: it stays current and followed, and goes on when the host resumes.
  bool paused = false;
  int regionId = -1;
  double regionStart = 0.0;
  double regionEnd = 0.0;
  bool songEnded = false;
  // The song played to its end that is still current (nothing started after it): it is no longer
  // music to come. -1 when the current song is still to be played.
  int finishedIndex = -1;
  bool nextQueued = false;
  int queuedFromIndex = -1;
  int queuedRegionId = -1;
  double queuedStart = 0.0;
  double queuedEnd = 0.0;
  // By when the host should have landed after the early jump (a bar after the bar line closing the
  // last bar); -1 when the queued song was taken over at the region end without a jump.
  double queuedLandingDeadline = -1.0;
  // The queued song has become current; the queue is only kept for AfterSongStep.
  bool handedOver = false;
  // After a hand-over before the early jump has landed: the position has not reached the song yet,
  // so a position past its end is not its end. -1 when nothing is on its way.
  double landingDeadline = -1.0;
  // The song left by that hand-over: a stop before the landing is a stop of that song.
  int landingFromIndex = -1;
};

// Called before the engine starts a song, so that whatever else plays the host's transport (a
// practise run) gives it back first. One engine owns the transport at a time.
void SetBeforeLiveTakesTransport(ShowState& show, std::function<void()> release);

// Returns the engine to stopped with everything cleared, referring to `setlist`.
void ResetLiveEngine(ShowState& show, Setlist* setlist);

bool PlayCurrent(ShowState& show);
bool PlayNext(ShowState& show);
bool StopEngine(ShowState& show);
// As StopEngine, without stopping the host: the engine no longer follows the music, which plays on.
void LetGo(ShowState& show);
void StopLive(ShowState& show);
void LiveTick(ShowState& show);
// Before LiveTick: the host stopped since the end of the last tick (or from a pause), while the engine
// played and started nothing of its own since. In a show that is the user's stop of the song, whatever
// the position now reads; outside a show the engine lets go of the transport. A pause is not a stop:
// the engine waits for the host to resume.
void DetectHostStop(ShowState& show, bool hostPlayingAtLastTickEnd, bool hostPlayingNow);
// Before LiveTick: the user clicked in the timeline while the engine played. Into another song of the
// setlist: that song is current and followed, unplayed, and nothing in between is marked. Inside the
// current song: nothing changes. Outside every song: the engine lets go of the music, which plays on,
// and RE-PLAY of the current song is offered.
void FollowUserSeek(ShowState& show, double pos);
// After LiveTick, for hosts whose play state never changes: a position frozen mid-song for 700 ms.
void DetectUserStop(ShowState& show, bool wasPlaying, std::uint64_t now);

// The setlist as the engine plays it: the entry at `index` (null outside the list), whether it is a
// song, and whether that song's region is missing from the project (or has no length), so that the
// show passes over it as if it were not in the setlist.
const SetlistItem* ItemAt(ShowState& show, int index);
bool IsSongAt(ShowState& show, int index);
bool IsMissingSongAt(ShowState& show, int index);
// The entry that follows `index` once missing songs are passed over: a present song, a pause, or
// nothing.
int NextPresentAfter(ShowState& show, int index);
// Whether a present song follows `index`.
bool SongFollows(ShowState& show, int index);
// Notes, for whoever looks on, every song in [from, to) passed over and why.
void NotePassedOver(ShowState& show, int from, int to);
// Notes why the song at `index` cannot be played: its region is not in the project.
void RefuseMissingSong(ShowState& show, int index);
// Forgets the song queued to follow.
void ClearQueue(ShowState& show);
