#include "show/live_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/persistence.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/show_tick.h"
#include "show/snapshot.h"

namespace {

void (*g_beforeLiveTakesTransport)() = nullptr;

constexpr double kUserStopMargin = 0.05;  // seconds before the region end that count as mid-song
constexpr std::uint64_t kUserStopMs = 700;

const SetlistItem* ItemAt(int index) {
  const Setlist* s = TheShow().live.setlist;
  if (s == nullptr || !IsValidIndex(*s, index)) return nullptr;
  return &s->items[static_cast<std::size_t>(index)];
}

bool IsSongAt(int index) {
  const SetlistItem* item = ItemAt(index);
  return item != nullptr && !item->isPause;
}

bool IsAutoStartSongAt(int index) { return IsSongAt(index) && ItemAt(index)->autoStart; }

// The region of an auto-start successor, when it can be handed over to.
std::optional<Region> PlayableRegionAt(int index) {
  std::optional<Region> region = FindRegion(ItemAt(index)->regionId);
  if (!region || !(region->start < region->end)) return std::nullopt;
  return region;
}

// A song whose region is not in the project (or has no length): the show passes over it as if it were
// not in the setlist.
bool IsMissingSongAt(int index) { return IsSongAt(index) && !PlayableRegionAt(index); }

// The entry that follows `index` once missing songs are passed over: a present song, a pause, or
// nothing.
int NextPresentAfter(int index) {
  int next = index + 1;
  while (IsMissingSongAt(next)) ++next;
  return next;
}

// Tells whoever looks on which song was passed over and why.
void NotePassedOver(int from, int to) {
  for (int i = std::max(from, 0); i < to; ++i) {
    if (!IsMissingSongAt(i)) continue;
    NoteShowChange(ShowChangeKind::PassedOver, i,
                   "Song " + std::to_string(SongNumberAt(*TheShow().live.setlist, i)) +
                       " passed over: its region is not in this project.");
  }
}

void ClearQueue() {
  LiveEngine& e = TheShow().live;
  e.nextQueued = false;
  e.handedOver = false;
  e.queuedFromIndex = -1;
  e.queuedRegionId = -1;
  e.queuedStart = 0.0;
  e.queuedEnd = 0.0;
  e.queuedLandingDeadline = -1.0;
}

void Queue(int fromIndex, const Region& region, double landingDeadline) {
  LiveEngine& e = TheShow().live;
  e.queuedFromIndex = fromIndex;
  e.queuedRegionId = region.id;
  e.queuedStart = region.start;
  e.queuedEnd = region.end;
  e.queuedLandingDeadline = landingDeadline;
  e.handedOver = false;
  e.nextQueued = true;
}

bool IsInside(double pos, double start, double end) { return pos >= start && pos < end; }

// Notes why a song cannot be played: its region is not in the project.
void RefuseMissingSong(int index) {
  NoteShowChange(ShowChangeKind::Refused, index,
                 "Song " + std::to_string(SongNumberAt(*TheShow().live.setlist, index)) +
                     " is not in this project: restore its region or remove it from the setlist.");
}

// The region of the song at `index`; a song whose region is gone is refused with the reason.
std::optional<Region> SongRegionOrRefuse(int index) {
  std::optional<Region> region = FindRegion(ItemAt(index)->regionId);
  if (!region) RefuseMissingSong(index);
  return region;
}

// The host's edit cursor to the region start, ready to play from there. Whatever else played the
// transport gives it back first, before this engine saves what it changes.
bool CueRegion(const Region& region) {
  LiveEngine& e = TheShow().live;
  if (!e.playing && g_beforeLiveTakesTransport != nullptr) g_beforeLiveTakesTransport();
  BorrowSelection(Borrower::Live, TimeRange{});
  MoveEditCursor(region.start);
  return true;
}

bool StartRegion(const Region& region) {
  LiveEngine& e = TheShow().live;
  e.regionId = region.id;
  e.regionStart = region.start;
  e.regionEnd = region.end;
  e.landingDeadline = -1.0;
  e.landingFromIndex = -1;
  e.paused = false;
  e.finishedIndex = -1;
  BorrowRepeat(Borrower::Live, false);
  // Every show song plays at the normal rate, whatever the user or a practise run had set.
  BorrowRate(Borrower::Live, 1.0);
  PressPlay();
  e.playing = true;
  if (e.setlist != nullptr) NoteShowChange(ShowChangeKind::SongStarted, e.setlist->currentIndex);
  // A song that starts where the transport already stands has not moved yet; the stop check must not
  // take the time the transport stood still before the start for a user's stop.
  TheShow().positionWatch.lastMoveTick = platform::TickMs();
  // Nor may a host that had stopped before this start count as stopped by the user at the next tick.
  TheShow().positionWatch.liveStartedSinceTickEnd = true;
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
void TryEarlyJump(double pos) {
  LiveEngine& e = TheShow().live;
  // The setlist is checked first: the tempo map is asked only when there is a successor to jump to.
  const int c = e.setlist->currentIndex;
  const int n = NextPresentAfter(c);
  if (ItemAt(c) == nullptr || !IsAutoStartSongAt(n)) return;
  const std::optional<LastBar> bar = LastBarOf(e.regionStart, e.regionEnd);
  if (!bar || pos < std::max(e.regionStart, bar->start)) return;
  const std::optional<Region> next = PlayableRegionAt(n);
  if (!next) return;
  if (!BorrowSmoothSeek(Borrower::Live)) return;  // tried again next tick
  SeekPlayback(next->start);
  // A host reporting the audible position may lag the jump a little: allow it one more bar.
  Queue(c, *next, bar->end + (bar->end - bar->start));
}

void Finish() {
  TheShow().live.songEnded = true;
  StopEngine();
  TheShow().live.songEnded = true;
}

// The position left the song: hand over to the queued (or now taken-over) successor, or stop.
void EndOfRegion(double pos, bool awaitingHandOver) {
  LiveEngine& e = TheShow().live;
  const int c = e.setlist != nullptr ? e.setlist->currentIndex : -1;
  const int n = NextPresentAfter(c);
  if (ItemAt(c) == nullptr) return Finish();
  if (!awaitingHandOver) {
    if (!IsAutoStartSongAt(n)) return Finish();
    const std::optional<Region> next = PlayableRegionAt(n);
    if (!next) return Finish();
    Queue(c, *next, -1.0);
  } else if (!IsSongAt(n)) {
    return Finish();
  }
  if (!ItemAt(n)->autoStart || !(e.queuedStart < e.queuedEnd)) return Finish();
  const double endLeft = e.regionEnd;
  NotePassedOver(c + 1, n);
  e.setlist->currentIndex = n;
  NoteShowChange(ShowChangeKind::SongStarted, n);
  GiveBackSmoothSeek();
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
void CueCurrentSong() {
  const Setlist* s = TheShow().live.setlist;
  if (s == nullptr || !IsSongAt(s->currentIndex)) return;
  if (const std::optional<Region> region = FindRegion(ItemAt(s->currentIndex)->regionId))
    MoveEditCursor(region->start);
}

bool SongFollows(int index) {
  const Setlist* s = TheShow().live.setlist;
  if (s == nullptr) return false;
  for (int i = std::max(index + 1, 0); i < static_cast<int>(s->items.size()); ++i)
    if (IsSongAt(i) && !IsMissingSongAt(i)) return true;
  return false;
}

}  // namespace

void SetBeforeLiveTakesTransport(void (*release)()) { g_beforeLiveTakesTransport = release; }

void ResetLiveEngine(Setlist* setlist) {
  TheShow().live = LiveEngine{};
  TheShow().live.setlist = setlist;
}

bool PlayCurrent() {
  LiveEngine& e = TheShow().live;
  e.songEnded = false;
  ClearQueue();
  if (e.setlist == nullptr) return false;
  const SetlistItem* item = ItemAt(e.setlist->currentIndex);
  if (item == nullptr || item->isPause) return false;
  const std::optional<Region> region = SongRegionOrRefuse(e.setlist->currentIndex);
  if (!region || !CueRegion(*region)) return false;
  return StartRegion(*region);
}

bool PlayNext() {
  LiveEngine& e = TheShow().live;
  e.songEnded = false;
  ClearQueue();
  if (e.setlist == nullptr || ItemAt(e.setlist->currentIndex) == nullptr) return false;
  const int from = e.setlist->currentIndex + 1;
  int next = from;
  while (ItemAt(next) != nullptr && (!IsSongAt(next) || IsMissingSongAt(next))) ++next;
  NotePassedOver(from, next);
  if (!IsSongAt(next)) return false;
  const std::optional<Region> region = SongRegionOrRefuse(next);
  if (!region || !CueRegion(*region)) return false;
  e.setlist->currentIndex = next;
  return StartRegion(*region);
}

bool StopEngine() {
  PressStop();
  LetGo();
  return true;
}

void LetGo() {
  LiveEngine& e = TheShow().live;
  e.songEnded = false;
  ClearQueue();
  GiveBackSmoothSeek();
  e.playing = false;
  e.paused = false;
  e.regionId = -1;
  e.regionStart = 0.0;
  e.regionEnd = 0.0;
  e.landingDeadline = -1.0;
  GiveBack(Borrower::Live);
}

void FollowUserSeek(double pos) {
  LiveEngine& e = TheShow().live;
  if (!e.playing || e.paused || e.setlist == nullptr) return;
  // The engine's own jump to the next song is on its way.
  if (e.landingDeadline >= 0.0 || (e.nextQueued && !e.handedOver)) return;
  if (IsInside(pos, e.regionStart, e.regionEnd)) return;
  const ScopedProjectView view;
  for (int i = 0; i < static_cast<int>(e.setlist->items.size()); ++i) {
    if (!IsSongAt(i)) continue;
    const Region* region = FindRegionIn(view.Regions(), ItemAt(i)->regionId);
    if (region == nullptr || !IsInside(pos, region->start, region->end)) continue;
    ClearQueue();
    GiveBackSmoothSeek();
    e.songEnded = false;
    e.finishedIndex = -1;
    e.setlist->currentIndex = i;
    e.regionId = region->id;
    e.regionStart = region->start;
    e.regionEnd = region->end;
    NoteShowChange(ShowChangeKind::SongSought, i);
    return;
  }
  LetGo();
  if (TheShow().clock.status == ShowStatus::LIVE) NoteShowChange(ShowChangeKind::OfferReplay);
}

void StopLive() {
  StopEngine();
  NoteShowChange(ShowChangeKind::OfferReplay);
}

void LiveTick() {
  LiveEngine& e = TheShow().live;
  if (!e.playing || e.paused) return;
  const double pos = HostPlayPosition();
  if (e.landingDeadline >= 0.0) {
    // Not yet arrived in this song after a hand-over: its end cannot have been reached.
    if (!IsInside(pos, e.regionStart, e.regionEnd) && pos < e.landingDeadline) return;
    e.landingDeadline = -1.0;
  }
  // A queue left over from a hand-over no show consumed does not hold the new song back.
  const bool awaitingHandOver = e.nextQueued && !e.handedOver;
  if (!awaitingHandOver && pos < e.regionEnd && e.setlist != nullptr) TryEarlyJump(pos);
  if (pos < e.regionEnd && !(awaitingHandOver && pos < e.regionStart)) return;
  EndOfRegion(pos, awaitingHandOver);
}

void DetectHostStop(bool hostPlayingAtLastTickEnd, bool hostPlayingNow) {
  LiveEngine& e = TheShow().live;
  if (!e.playing) return;
  if (e.paused) {
    if (HostIsPaused()) return;
    e.paused = false;
    // Resumed: the position stood still during the pause, which is no sign of a stop.
    if (hostPlayingNow) {
      TheShow().positionWatch.lastMoveTick = platform::TickMs();
      return;
    }
  } else {
    if (!hostPlayingAtLastTickEnd || hostPlayingNow) return;
    if (TheShow().positionWatch.liveStartedSinceTickEnd) return;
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
  if (TheShow().clock.status != ShowStatus::LIVE) {
    StopEngine();
  } else {
    if (ItemAt(left) != nullptr) {
      e.setlist->currentIndex = left;
      NoteShowChange(ShowChangeKind::SongLeft, left);
    }
    StopLive();
  }
  // The jump had moved the host's cursor into the next song; its play button must play the song that
  // stays current.
  if (takenBack) CueCurrentSong();
}

void DetectUserStop(bool wasPlaying, std::uint64_t now) {
  const double pos = HostPlayPosition();
  const double end = TheShow().live.regionEnd;
  const bool midSong = end > 0.0 && pos < end - kUserStopMargin;
  const std::uint64_t lastMove = TheShow().positionWatch.lastMoveTick;
  const bool frozen = wasPlaying && TheShow().live.playing && !TheShow().live.paused && midSong &&
                      lastMove != 0 && now >= lastMove + kUserStopMs;
  if (frozen && TheShow().clock.status == ShowStatus::LIVE) StopLive();
}

void AfterSongStep() {
  LiveEngine& e = TheShow().live;
  if (TheShow().clock.status != ShowStatus::LIVE || !e.songEnded) return;
  e.songEnded = false;
  const int finished =
      e.nextQueued && e.queuedFromIndex >= 0 ? e.queuedFromIndex : TheShow().snapshot.currentIndex;
  NoteShowChange(ShowChangeKind::SongFinished, finished);
  NoteShowChange(ShowChangeKind::OfferNext);
  const bool handedOver = e.nextQueued;
  ClearQueue();
  if (handedOver) {
    if (e.setlist != nullptr) SaveSetlist(*e.setlist);
    return;
  }
  e.finishedIndex = finished;
  if (!SongFollows(finished)) {
    EndShow();
    return;
  }
  const int c = e.setlist->currentIndex;
  const int n = NextPresentAfter(c);
  const SetlistItem* next = ItemAt(n);
  if (next == nullptr) return;
  if (!next->isPause) {
    if (next->autoStart && SelectItem(*e.setlist, n)) {
      NotePassedOver(c + 1, n);
      SaveSetlist(*e.setlist);
      PlayCurrent();
    }
    return;
  }
  NotePassedOver(c + 1, n);
  SelectItem(*e.setlist, n);
  SaveSetlist(*e.setlist);
}

bool StartShow() {
  Setlist* s = TheShow().live.setlist;
  if (s == nullptr || s->items.empty()) return false;
  int opener = 0;
  while (opener < static_cast<int>(s->items.size()) && !IsSongAt(opener)) ++opener;
  if (!IsSongAt(opener)) return false;
  int first = opener;
  while (ItemAt(first) != nullptr && (!IsSongAt(first) || IsMissingSongAt(first))) ++first;
  if (!IsSongAt(first)) {
    // Not one song of the setlist is in the project.
    RefuseMissingSong(opener);
    return false;
  }
  const ShowClock clockBefore = TheShow().clock;
  if (!SelectItem(*s, first)) return false;
  ShowClock& clock = TheShow().clock;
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
  if (!SaveShowState()) {
    clock = clockBefore;
    return false;
  }
  if (PlayCurrent()) {
    // Only a show that did start takes the played marks and the live button with it.
    TheShow().played.clear();
    // What an earlier show left stored is overwritten with this one's progress at the next tick.
    TheShow().stored = StoredProgress{};
    NoteShowChange(ShowChangeKind::ShowStarted, first);
    NotePassedOver(opener, first);
    return true;
  }
  clock.status = ShowStatus::PREPARED;
  clock.startMs = 0;
  SaveShowState();
  return false;
}
