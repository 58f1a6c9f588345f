/*
 * Takes a show from PREPARED through LIVE to FINISHED and saves each change of status with the
 * project. StartShow makes it LIVE, also when TimedStartCheck finds its minute reached;
 * AfterSongStep then acts on a song the engine reports ended, and calls EndShow when no song
 * follows. They share one ShowState: its clock holds the status, its live part the engine's flags
 * and setlist, its changes the notes for the interface.
 */
#include "show/show_controller.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "platform/clock.h"
#include "show/live_engine.h"
#include "show/persistence.h"
#include "show/show_clock.h"
#include "show/show_state.h"

void LoadProjectState(ShowState& show) {
  show.clock.durationSeconds = kDefaultShowDurationSeconds;
  if (LoadSetlist(show.setlist) && !show.setlist.items.empty()) {
    show.clock.durationSeconds = StoredShowDuration();
    LoadStoredShow(show.clock, show.setlist);
  }
  ResetLiveEngine(show, &show.setlist);
  const bool started = show.clock.status != ShowStatus::PREPARED;
  const std::set<int> played = started ? StoredPlayedMarks(show.setlist) : std::set<int>();
  const int current = show.setlist.currentIndex;
  // RemainingMusicTime tests the played marks only for later entries; the current song is left out
  // through finishedIndex, so a played one must be set here.
  if (played.count(current) != 0) show.live.finishedIndex = current;
  show.played = played;
  show.stored = StoredProgress{current, PlayedText(played)};
}

void SaveShowProgress(ShowState& show, const std::set<int>& played) {
  show.played = played;
  // A show not yet started has no progress; its status says so.
  if (show.clock.status == ShowStatus::PREPARED) return;
  WriteShowProgress(show.stored, StoredProgress{show.setlist.currentIndex, PlayedText(played)});
}

void UpdateShowClock(ShowState& show) {
  UpdateClock(show.clock, MusicToCome{show.reading, show.live.setlist, show.live.finishedIndex,
                                      show.live.playing, &show.played});
}

bool EndShow(ShowState& show) {
  ShowClock& clock = show.clock;
  if (clock.status != ShowStatus::LIVE) return false;
  StopEngine(show);
  clock.finishMs = platform::WallMs();
  clock.status = ShowStatus::FINISHED;
  NoteShowChange(show, ShowChangeKind::ShowEnded, clock.currentIndex);
  // Needs the status set above: for a show no longer LIVE it keeps the elapsed time and clears the
  // delay.
  UpdateShowClock(show);
  return SaveShowState(show.clock);
}

void ResetShow(ShowState& show) {
  StopEngine(show);
  ResetShowClockValues(show.clock);
  SaveShowState(show.clock);
  ResetTimedStartTrigger(show.timedStart);
}

void TimedStartCheck(ShowState& show, const TimedStartSetting& setting) {
  if (show.clock.status != ShowStatus::PREPARED) return;
  const int hour = setting.hour;
  const int minute = setting.minute;
  // Compared as unsigned so that a negative hour or minute is out of range too.
  const bool valid = static_cast<unsigned>(hour) <= 23u && static_cast<unsigned>(minute) <= 59u;
  const bool enabled = setting.enabled;
  if (!enabled || !valid) {
    // Remembered as disabled or with -1, so the next valid, enabled setting differs from it and
    // arms afresh.
    show.timedStart = TimedStartTrigger{enabled, valid ? hour : -1, valid ? minute : -1, false};
    return;
  }
  if (show.timedStart.enabled != enabled || show.timedStart.hour != hour ||
      show.timedStart.minute != minute) {
    show.timedStart = TimedStartTrigger{enabled, hour, minute, false};  // a changed setting arms afresh
  } else if (show.timedStart.triggered) {
    return;
  }
  const platform::TimeOfDay now = platform::LocalTimeOfDay();
  // Only the exact minute starts the show: 20:30 gives 1230 on both sides, and 20:31 no longer
  // matches.
  if (now.hour * 60 + now.minute != hour * 60 + minute) return;
  show.timedStart.triggered = true;
  // Marks where this attempt's notes begin, so a repeated refusal drops only its own and earlier
  // notes stay.
  const std::size_t notesBefore = show.changes.size();
  if (StartShow(show)) return;
  // Tried again on the next tick of this minute; whoever looks on hears of the refusal once.
  show.timedStart.triggered = false;
  ShowChanges& notes = show.changes;
  if (show.timedStart.refused)
    notes.erase(std::remove_if(notes.begin() + static_cast<std::ptrdiff_t>(notesBefore), notes.end(),
                               [](const ShowChange& c) { return c.kind == ShowChangeKind::Refused; }),
                notes.end());
  show.timedStart.refused = true;
}

void AfterSongStep(ShowState& show) {
  LiveEngine& e = show.live;
  if (show.clock.status != ShowStatus::LIVE || !e.songEnded) return;
  e.songEnded = false;
  // After a handover the song that ended is the one the queue came from, which must be read before
  // ClearQueue.
  const int finished =
      e.nextQueued && e.queuedFromIndex >= 0 ? e.queuedFromIndex : show.snapshot.currentIndex;
  NoteShowChange(show, ShowChangeKind::SongFinished, finished);
  NoteShowChange(show, ShowChangeKind::OfferNext);
  const bool handedOver = e.nextQueued;
  ClearQueue(show);
  if (handedOver) {
    if (e.setlist != nullptr) SaveSetlist(*e.setlist);
    return;
  }
  e.finishedIndex = finished;
  if (!SongFollows(show, finished)) {
    EndShow(show);
    return;
  }
  const int c = e.setlist->currentIndex;
  // With c at 2 and n at 4, entry 3 is skipped, and NotePassedOver gets the range from 3 to 4.
  const int n = NextPresentAfter(show, c);
  const SetlistItem* next = ItemAt(show, n);
  if (next == nullptr) return;
  if (!next->isPause) {
    if (next->autoStart && SelectItem(*e.setlist, n, show.reading)) {
      NotePassedOver(show, c + 1, n);
      SaveSetlist(*e.setlist);
      PlayCurrent(show);
    }
    return;
  }
  NotePassedOver(show, c + 1, n);
  // A pause becomes current and starts nothing, so the show waits there, still LIVE.
  SelectItem(*e.setlist, n, show.reading);
  SaveSetlist(*e.setlist);
}

bool StartShow(ShowState& show) {
  Setlist* s = show.live.setlist;
  if (s == nullptr || s->items.empty()) return false;
  // For a pause, a missing song and a present one, opener becomes 1 and first 2; the song skipped
  // between them is noted once the show runs.
  int opener = 0;
  while (opener < static_cast<int>(s->items.size()) && !IsSongAt(show, opener)) ++opener;
  if (!IsSongAt(show, opener)) return false;
  int first = opener;
  while (ItemAt(show, first) != nullptr && (!IsSongAt(show, first) || IsMissingSongAt(show, first))) ++first;
  if (!IsSongAt(show, first)) {
    // Not one song of the setlist is in the project.
    RefuseMissingSong(show, opener);
    return false;
  }
  const ShowClock clockBefore = show.clock;
  if (!SelectItem(*s, first, show.reading)) return false;
  ShowClock& clock = show.clock;
  clock.elapsedSeconds = 0.0;
  clock.remainingSeconds = clock.durationSeconds;
  clock.playbackRemainingSeconds = 0.0;
  clock.delaySeconds = 0.0;
  clock.hasDelay = false;
  clock.delayChangedMs = 0;
  clock.finishMs = 0;
  clock.currentIndex = first;
  clock.startMs = platform::WallMs();
  clock.status = ShowStatus::LIVE;
  // Stored as LIVE before anything plays, so a show that cannot be stored does not start.
  if (!SaveShowState(show.clock)) {
    clock = clockBefore;
    return false;
  }
  if (PlayCurrent(show)) {
    // Only a show that did start takes the played marks and the live button with it.
    show.played.clear();
    // What an earlier show left stored is overwritten with this one's progress at the next tick.
    show.stored = StoredProgress{};
    NoteShowChange(show, ShowChangeKind::ShowStarted, first);
    NotePassedOver(show, opener, first);
    return true;
  }
  // The LIVE state is already stored, so it is taken back there too, or loading the project would
  // bring back a show that never started.
  clock.status = ShowStatus::PREPARED;
  clock.startMs = 0;
  SaveShowState(show.clock);
  return false;
}
