/*
 * Runs one song section through three states: idle, counting in and playing. StartPractise checks
 * the choices, borrows host settings and starts either the click or playback; PractiseTick, called
 * repeatedly, turns the count-in into playback and ends an unlooped run at its stop position. Once
 * settings are borrowed, failures and stops alike return them through GiveBack, directly or by way
 * of StopPractise.
 */
#include "practise/practise_engine.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "practise/count_in_click.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "project/transport.h"

namespace {

constexpr int kMetronomeCountInBit = 8;  // "projmetroen": the host's own count-in before playback
constexpr int kPrerollBit = 1;           // "preroll": pre-roll before playback

bool IsPrecountLength(int beats) { return beats == 0 || beats == 4 || beats == 8; }

// Section bounds from the page's choices; a choice outside the song's marker list means its start or end.
void SectionBounds(ProjectReading& reading, const Region& region, const PractiseRun& run, double& start,
                   double& stop) {
  start = region.start;
  stop = region.end;
  const std::vector<ProjectMarker> markers = ListMarkersInRegion(reading, region);
  const int count = static_cast<int>(markers.size());
  // With three markers, choice 2 takes the last one, while -1 or 3 keeps the region's own bound.
  if (run.startChoice >= 0 && run.startChoice < count) start = markers[run.startChoice].position;
  if (run.stopChoice >= 0 && run.stopChoice < count) stop = markers[run.stopChoice].position;
}

void StartHostPlayback(PractiseEngine& p) {
  // Placed again because the cursor may have moved during the count-in.
  MoveEditCursor(p.startPos);
  PressPlay();
  p.countingIn = false;
  p.playing = true;
}

}  // namespace

PractiseStart StartPractise(PractiseEngine& p, const PractiseRun& run) {
  if (p.active) return PractiseStart::Refused;
  if (run.regionId < 0) return PractiseStart::Refused;
  const std::optional<Region> region = FindRegion(p.reading, run.regionId);
  if (!region) return PractiseStart::Refused;
  double start = 0.0;
  double stop = 0.0;
  SectionBounds(p.reading, *region, run, start, stop);
  if (start >= stop) return PractiseStart::Refused;

  const double bpm = DividedBpmAt(start);
  // A NaN tempo passes this comparison and is refused by the finiteness check below.
  if (bpm <= 0.0) return PractiseStart::NoTempo;
  const double rate = run.rate;
  const int precount = run.preCountBeats;
  if (!std::isfinite(bpm) || !std::isfinite(rate) || rate <= 0.0 || !IsPrecountLength(precount))
    return PractiseStart::Refused;

  p.startPos = start;
  p.stopPos = stop;
  p.bpm = bpm;
  p.runRate = rate;
  // Preparing can fail halfway, so whatever was already borrowed is returned here.
  if (!PrepareHostForPractise(p)) {
    GiveBack(p.settings, Borrower::Practise);
    return PractiseStart::Refused;
  }
  MoveEditCursor(p.startPos);
  p.active = true;
  p.beats = precount;

  if (p.beats == 0) {
    PressPlay();
    p.countingIn = false;
    p.playing = true;
    return PractiseStart::Started;
  }
  // The clicks follow the changed speed: 120 BPM at rate 0.5 counts at 60, so four beats last 4000
  // ms.
  const double tempo = p.runRate * p.bpm;
  if (!PlayCountIn(p.countIn, tempo, p.beats)) {
    StopPractise(p);
    return LastCountInFailure(p.countIn) == CountInFailure::TempFolder ? PractiseStart::ClickNotWritten
                                                                       : PractiseStart::Refused;
  }
  p.countingIn = true;
  p.playing = false;
  p.deadlineTick =
      platform::TickMs() + static_cast<std::uint64_t>(std::round(p.beats * 60.0 / tempo * 1000.0));
  return PractiseStart::Started;
}

bool PrepareHostForPractise(PractiseEngine& p) {
  SettingsKeeper& k = p.settings;
  // The run starts from its section; afterwards the cursor is back where the user left it.
  BorrowCursor(k, Borrower::Practise);
  if (!BorrowRate(k, Borrower::Practise, p.runRate)) return false;
  if (p.loop) {
    if (p.stopPos <= p.startPos) return false;
    BorrowSelection(k, Borrower::Practise, TimeRange{p.startPos, p.stopPos});
    if (!BorrowRepeat(k, Borrower::Practise, true)) return false;
  } else {
    // A repeat left on could jump back before PractiseTick sees the stop position.
    BorrowRepeat(k, Borrower::Practise, false);
  }
  BorrowConfigBitsCleared(Borrower::Practise, k.metronome, "projmetroen", kMetronomeCountInBit);
  BorrowConfigBitsCleared(Borrower::Practise, k.preroll, "preroll", kPrerollBit);
  return true;
}

// Does not halt the host. Callers press stop first if it plays, since GiveBack moves the edit
// cursor back only when the host is not playing.
void StopPractise(PractiseEngine& p) {
  StopCountIn(p.countIn);
  p.active = false;
  p.countingIn = false;
  p.playing = false;
  GiveBack(p.settings, Borrower::Practise);
}

void EndPractiseRun(PractiseEngine& p) {
  // Checked first, because StopPractise clears the flag.
  if (p.playing) PressStop();
  if (p.active || p.countingIn) StopPractise(p);
}

void PractiseTick(PractiseEngine& p) {
  if (!p.active) return;
  if (p.countingIn) {
    if (platform::TickMs() < p.deadlineTick) return;
    StopCountIn(p.countIn);
    StartHostPlayback(p);
    return;
  }
  // A looped run does not end here: the host repeats the borrowed selection until the run is
  // stopped from outside.
  if (p.playing && !p.loop && HostPlayPosition() >= p.stopPos) {
    PressStop();
    StopPractise(p);
  }
}
