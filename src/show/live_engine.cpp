#include "show/live_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/show_tick.h"

namespace {

constexpr double kUserStopMargin = 0.05;  // seconds before the region end that count as mid-song
constexpr std::uint64_t kUserStopMs = 700;

}  // namespace

const SetlistItem* ItemAt(ShowState& show, int index) {
  const Setlist* s = show.live.setlist;
  if (s == nullptr || !IsValidIndex(*s, index)) return nullptr;
  return &s->items[static_cast<std::size_t>(index)];
}

bool IsSongAt(ShowState& show, int index) {
  const SetlistItem* item = ItemAt(show, index);
  return item != nullptr && !item->isPause;
}

namespace {

bool IsAutoStartSongAt(ShowState& show, int index) {
  return IsSongAt(show, index) && ItemAt(show, index)->autoStart;
}

// The region of an auto-start successor, when it can be handed over to.
std::optional<Region> PlayableRegionAt(ShowState& show, int index) {
  std::optional<Region> region = FindRegion(show.reading, ItemAt(show, index)->regionId);
  if (!region || !(region->start < region->end)) return std::nullopt;
  return region;
}

}  // namespace

// A song whose region is not in the project (or has no length): the show passes over it as if it were
// not in the setlist.
bool IsMissingSongAt(ShowState& show, int index) {
  return IsSongAt(show, index) && !PlayableRegionAt(show, index);
}

// The entry that follows `index` once missing songs are passed over: a present song, a pause, or
// nothing.
int NextPresentAfter(ShowState& show, int index) {
  int next = index + 1;
  while (IsMissingSongAt(show, next)) ++next;
  return next;
}

// Tells whoever looks on which song was passed over and why.
void NotePassedOver(ShowState& show, int from, int to) {
  for (int i = std::max(from, 0); i < to; ++i) {
    if (!IsMissingSongAt(show, i)) continue;
    NoteShowChange(show, ShowChangeKind::PassedOver, i,
                   "Song " + std::to_string(SongNumberAt(*show.live.setlist, i)) +
                       " passed over: its region is not in this project.");
  }
}

void ClearQueue(ShowState& show) {
  LiveEngine& e = show.live;
  e.nextQueued = false;
  e.handedOver = false;
  e.queuedFromIndex = -1;
  e.queuedRegionId = -1;
  e.queuedStart = 0.0;
  e.queuedEnd = 0.0;
  e.queuedLandingDeadline = -1.0;
}

namespace {

void Queue(ShowState& show, int fromIndex, const Region& region, double landingDeadline) {
  LiveEngine& e = show.live;
  e.queuedFromIndex = fromIndex;
  e.queuedRegionId = region.id;
  e.queuedStart = region.start;
  e.queuedEnd = region.end;
  e.queuedLandingDeadline = landingDeadline;
  e.handedOver = false;
  e.nextQueued = true;
}

bool IsInside(double pos, double start, double end) { return pos >= start && pos < end; }

}  // namespace

// Notes why a song cannot be played: its region is not in the project.
void RefuseMissingSong(ShowState& show, int index) {
  NoteShowChange(show, ShowChangeKind::Refused, index,
                 "Song " + std::to_string(SongNumberAt(*show.live.setlist, index)) +
                     " is not in this project: restore its region or remove it from the setlist.");
}

namespace {

// The region of the song at `index`; a song whose region is gone is refused with the reason.
std::optional<Region> SongRegionOrRefuse(ShowState& show, int index) {
  std::optional<Region> region = FindRegion(show.reading, ItemAt(show, index)->regionId);
  if (!region) RefuseMissingSong(show, index);
  return region;
}

// The host's edit cursor to the region start, ready to play from there. Whatever else played the
// transport gives it back first, before this engine saves what it changes.
bool CueRegion(ShowState& show, const Region& region) {
  LiveEngine& e = show.live;
  if (!e.playing && show.beforeLiveTakesTransport) show.beforeLiveTakesTransport();
  BorrowSelection(show.settings, Borrower::Live, TimeRange{});
  MoveEditCursor(region.start);
  return true;
}

bool StartRegion(ShowState& show, const Region& region) {
  LiveEngine& e = show.live;
  e.regionId = region.id;
  e.regionStart = region.start;
  e.regionEnd = region.end;
  e.landingDeadline = -1.0;
  e.landingFromIndex = -1;
  e.paused = false;
  e.finishedIndex = -1;
  BorrowRepeat(show.settings, Borrower::Live, false);
  // Every show song plays at the normal rate, whatever the user or a practise run had set.
  BorrowRate(show.settings, Borrower::Live, 1.0);
  PressPlay();
  e.playing = true;
  if (e.setlist != nullptr) NoteShowChange(show, ShowChangeKind::SongStarted, e.setlist->currentIndex);
  // A song that starts where the transport already stands has not moved yet; the stop check must not
  // take the time the transport stood still before the start for a user's stop.
  show.positionWatch.lastMoveTick = platform::TickMs();
  // Nor may a host that had stopped before this start count as stopped by the user at the next tick.
  show.positionWatch.liveStartedSinceTickEnd = true;
  return true;
}

struct LastBar {
  double start = 0.0;
  double end = 0.0;
};

// The bar that holds the region's end; for a region ending on a bar line, its last full bar.
std::optional<LastBar> LastBarOf(double regionStart, double regionEnd) {
  const std::optional<BeatPosition> at = BeatPositionAt(std::max(regionEnd - 0.001, regionStart));
  if (!at) return std::nullopt;
  const int beatsPerBar = at->beatsPerBar;
  const double fullBeats = at->fullBeats;
  const double beatInBar = at->beatInBar;
  if (beatsPerBar <= 0 || !std::isfinite(fullBeats) || !std::isfinite(beatInBar)) return std::nullopt;
  double barStartBeats = fullBeats - beatInBar;
  if (std::fabs(beatInBar) <= 0.0001) barStartBeats -= beatsPerBar;
  const double barStart = TimeOfBeats(barStartBeats);
  if (!std::isfinite(barStart)) return std::nullopt;
  const double barEnd = TimeOfBeats(barStartBeats + beatsPerBar);
  return LastBar{barStart, std::isfinite(barEnd) && barEnd > barStart ? barEnd : regionEnd};
}

// During the last bar, asks the host to jump to an auto-start successor at the bar line, so that the
// hand-over has no gap.
void TryEarlyJump(ShowState& show, double pos) {
  LiveEngine& e = show.live;
  // The setlist is checked first: the tempo map is asked only when there is a successor to jump to.
  const int c = e.setlist->currentIndex;
  const int n = NextPresentAfter(show, c);
  if (ItemAt(show, c) == nullptr || !IsAutoStartSongAt(show, n)) return;
  const std::optional<LastBar> bar = LastBarOf(e.regionStart, e.regionEnd);
  if (!bar || pos < std::max(e.regionStart, bar->start)) return;
  const std::optional<Region> next = PlayableRegionAt(show, n);
  if (!next) return;
  if (!BorrowSmoothSeek(show.settings, Borrower::Live)) return;  // tried again next tick
  SeekPlayback(next->start);
  // A host reporting the audible position may lag the jump a little: allow it one more bar.
  Queue(show, c, *next, bar->end + (bar->end - bar->start));
}

void Finish(ShowState& show) {
  show.live.songEnded = true;
  StopEngine(show);
  show.live.songEnded = true;
}

// The position left the song: hand over to the queued (or now taken-over) successor, or stop.
void EndOfRegion(ShowState& show, double pos, bool awaitingHandOver) {
  LiveEngine& e = show.live;
  const int c = e.setlist != nullptr ? e.setlist->currentIndex : -1;
  const int n = NextPresentAfter(show, c);
  if (ItemAt(show, c) == nullptr) return Finish(show);
  if (!awaitingHandOver) {
    if (!IsAutoStartSongAt(show, n)) return Finish(show);
    const std::optional<Region> next = PlayableRegionAt(show, n);
    if (!next) return Finish(show);
    Queue(show, c, *next, -1.0);
  } else if (!IsSongAt(show, n)) {
    return Finish(show);
  }
  if (!ItemAt(show, n)->autoStart || !(e.queuedStart < e.queuedEnd)) return Finish(show);
  const double endLeft = e.regionEnd;
  NotePassedOver(show, c + 1, n);
  e.setlist->currentIndex = n;
  NoteShowChange(show, ShowChangeKind::SongStarted, n);
  GiveBackSmoothSeek(show.settings);
  e.regionId = e.queuedRegionId;
  e.regionStart = e.queuedStart;
  e.regionEnd = e.queuedEnd;
  e.songEnded = true;
  e.handedOver = true;
  const bool jumpOnItsWay = e.queuedLandingDeadline >= 0.0 && !IsInside(pos, e.regionStart, e.regionEnd);
  e.landingDeadline = jumpOnItsWay ? e.queuedLandingDeadline : -1.0;
  e.landingFromIndex = jumpOnItsWay ? c : -1;
  // No jump was asked for in time (the host's thread stalled through the last bar, or the tempo map
  // gave no bar): the music has run on past the song's end. The next song goes on from where it would
  // be had the jump been made, not after whatever lies between.
  if (e.queuedLandingDeadline < 0.0 && !IsInside(pos, e.regionStart, e.regionEnd)) {
    const double into = std::max(0.0, pos - endLeft);
    if (into < e.regionEnd - e.regionStart) SeekPlayback(e.regionStart + into);
  }
}

// The host's edit cursor to the current song's start, where its own play button then plays it.
void CueCurrentSong(ShowState& show) {
  const Setlist* s = show.live.setlist;
  if (s == nullptr || !IsSongAt(show, s->currentIndex)) return;
  if (const std::optional<Region> region = FindRegion(show.reading, ItemAt(show, s->currentIndex)->regionId))
    MoveEditCursor(region->start);
}

}  // namespace

bool SongFollows(ShowState& show, int index) {
  const Setlist* s = show.live.setlist;
  if (s == nullptr) return false;
  for (int i = std::max(index + 1, 0); i < static_cast<int>(s->items.size()); ++i)
    if (IsSongAt(show, i) && !IsMissingSongAt(show, i)) return true;
  return false;
}

void SetBeforeLiveTakesTransport(ShowState& show, std::function<void()> release) {
  show.beforeLiveTakesTransport = std::move(release);
}

void ResetLiveEngine(ShowState& show, Setlist* setlist) {
  show.live = LiveEngine{};
  show.live.setlist = setlist;
}

bool PlayCurrent(ShowState& show) {
  LiveEngine& e = show.live;
  e.songEnded = false;
  ClearQueue(show);
  if (e.setlist == nullptr) return false;
  const SetlistItem* item = ItemAt(show, e.setlist->currentIndex);
  if (item == nullptr || item->isPause) return false;
  const std::optional<Region> region = SongRegionOrRefuse(show, e.setlist->currentIndex);
  if (!region || !CueRegion(show, *region)) return false;
  return StartRegion(show, *region);
}

bool PlayNext(ShowState& show) {
  LiveEngine& e = show.live;
  e.songEnded = false;
  ClearQueue(show);
  if (e.setlist == nullptr || ItemAt(show, e.setlist->currentIndex) == nullptr) return false;
  const int from = e.setlist->currentIndex + 1;
  int next = from;
  while (ItemAt(show, next) != nullptr && (!IsSongAt(show, next) || IsMissingSongAt(show, next))) ++next;
  NotePassedOver(show, from, next);
  if (!IsSongAt(show, next)) return false;
  const std::optional<Region> region = SongRegionOrRefuse(show, next);
  if (!region || !CueRegion(show, *region)) return false;
  e.setlist->currentIndex = next;
  return StartRegion(show, *region);
}

bool StopEngine(ShowState& show) {
  PressStop();
  LetGo(show);
  return true;
}

void LetGo(ShowState& show) {
  LiveEngine& e = show.live;
  e.songEnded = false;
  ClearQueue(show);
  GiveBackSmoothSeek(show.settings);
  e.playing = false;
  e.paused = false;
  e.regionId = -1;
  e.regionStart = 0.0;
  e.regionEnd = 0.0;
  e.landingDeadline = -1.0;
  GiveBack(show.settings, Borrower::Live);
}

void FollowUserSeek(ShowState& show, double pos) {
  LiveEngine& e = show.live;
  if (!e.playing || e.paused || e.setlist == nullptr) return;
  // The engine's own jump to the next song is on its way.
  if (e.landingDeadline >= 0.0 || (e.nextQueued && !e.handedOver)) return;
  if (IsInside(pos, e.regionStart, e.regionEnd)) return;
  const ScopedProjectView view(show.reading);
  for (int i = 0; i < static_cast<int>(e.setlist->items.size()); ++i) {
    if (!IsSongAt(show, i)) continue;
    const Region* region = view.Find(ItemAt(show, i)->regionId);
    if (region == nullptr || !IsInside(pos, region->start, region->end)) continue;
    ClearQueue(show);
    GiveBackSmoothSeek(show.settings);
    e.songEnded = false;
    e.finishedIndex = -1;
    e.setlist->currentIndex = i;
    e.regionId = region->id;
    e.regionStart = region->start;
    e.regionEnd = region->end;
    NoteShowChange(show, ShowChangeKind::SongSought, i);
    return;
  }
  LetGo(show);
  if (show.clock.status == ShowStatus::LIVE) NoteShowChange(show, ShowChangeKind::OfferReplay);
}

void StopLive(ShowState& show) {
  StopEngine(show);
  NoteShowChange(show, ShowChangeKind::OfferReplay);
}

void LiveTick(ShowState& show) {
  LiveEngine& e = show.live;
  if (!e.playing || e.paused) return;
  const double pos = HostPlayPosition();
  if (e.landingDeadline >= 0.0) {
    // Not yet arrived in this song after a hand-over: its end cannot have been reached.
    if (!IsInside(pos, e.regionStart, e.regionEnd) && pos < e.landingDeadline) return;
    e.landingDeadline = -1.0;
  }
  // A queue left over from a hand-over no show consumed does not hold the new song back.
  const bool awaitingHandOver = e.nextQueued && !e.handedOver;
  if (!awaitingHandOver && pos < e.regionEnd && e.setlist != nullptr) TryEarlyJump(show, pos);
  if (pos < e.regionEnd && !(awaitingHandOver && pos < e.regionStart)) return;
  EndOfRegion(show, pos, awaitingHandOver);
}

void DetectHostStop(ShowState& show, bool hostPlayingAtLastTickEnd, bool hostPlayingNow) {
  LiveEngine& e = show.live;
  if (!e.playing) return;
  if (e.paused) {
    if (HostIsPaused()) return;
    e.paused = false;
    // Resumed: the position stood still during the pause, which is no sign of a stop.
    if (hostPlayingNow) {
      show.positionWatch.lastMoveTick = platform::TickMs();
      return;
    }
  } else {
    if (!hostPlayingAtLastTickEnd || hostPlayingNow) return;
    if (show.positionWatch.liveStartedSinceTickEnd) return;
    if (HostIsPaused()) {
      e.paused = true;
      return;
    }
  }
  // Stopped, the host reports the edit cursor, which an early jump has already moved into the next
  // song: the position says nothing about how far the song got, so the queue is dropped and the song
  // being left stays current and unplayed. A hand-over whose jump had not landed yet is taken back.
  const int left = e.landingDeadline >= 0.0 ? e.landingFromIndex : -1;
  const bool takenBack = e.nextQueued || e.landingDeadline >= 0.0;
  if (show.clock.status != ShowStatus::LIVE) {
    StopEngine(show);
  } else {
    if (ItemAt(show, left) != nullptr) {
      e.setlist->currentIndex = left;
      NoteShowChange(show, ShowChangeKind::SongLeft, left);
    }
    StopLive(show);
  }
  // The jump had moved the host's cursor into the next song; its play button must play the song that
  // stays current.
  if (takenBack) CueCurrentSong(show);
}

void DetectUserStop(ShowState& show, bool wasPlaying, std::uint64_t now) {
  const double pos = HostPlayPosition();
  const double end = show.live.regionEnd;
  const bool midSong = end > 0.0 && pos < end - kUserStopMargin;
  const std::uint64_t lastMove = show.positionWatch.lastMoveTick;
  const bool frozen = wasPlaying && show.live.playing && !show.live.paused && midSong && lastMove != 0 &&
                      now >= lastMove + kUserStopMs;
  if (frozen && show.clock.status == ShowStatus::LIVE) StopLive(show);
}
