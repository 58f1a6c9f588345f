/*
 * Simulates playback by moving a position through project time as real time is fed to Advance,
 * with looping, queued seeks, play rate and output latency. position_ is where the engine is,
 * while PlayPosition works out what is heard, which trails by the latency. Each jump goes through
 * NoteBreak, so the sound from before the jump can still be reported until the latency has passed.
 */
#include "standin/transport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace standin {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kMinRate = 0.25;
constexpr double kMaxRate = 4.0;

// NaN and infinity become 0 as well as negative times.
double NonNegative(double t) { return std::isfinite(t) && t > 0.0 ? t : 0.0; }
}  // namespace

// Must receive the position from before a jump, so callers that move position_ call it first or
// pass the old value.
void Transport::NoteBreak(double heardBefore, bool fromSilence) {
  sinceBreak_ = 0.0;
  beforeBreak_ = heardBefore;
  breakFromSilence_ = fromSilence;
}

void Transport::Advance(double realSeconds) {
  if (mode_ != PlayMode::Playing || !(realSeconds > 0.0) || !std::isfinite(realSeconds)) return;
  // Counts real seconds, as latency does, while remaining is in project seconds: at rate 2, half a
  // second moves the position by 1.
  sinceBreak_ += realSeconds;
  double remaining = realSeconds * rate_;
  // Each pass ends at the next event (a seek landing or a loop wrap) or uses up the time; long loops of
  // a short selection are folded with fmod, so the count of passes stays small.
  for (int pass = 0; pass < 10000 && remaining > 0.0; ++pass) {
    // A position at or past the selection's end does not loop, so playback started behind the
    // selection runs on.
    const bool looping = repeat_ && selEnd_ > selStart_ && position_ < selEnd_;
    const double loopAt = looping ? selEnd_ : kNever;
    // A landing time already passed takes effect at once and never moves the position backwards to
    // reach it.
    double seekAt = seekQueued_ ? std::max(seekLandAt_, position_) : kNever;
    if (looping && seekAt >= selEnd_) seekAt = kNever;  // the loop turns back before the bar line
    const double eventAt = std::min(loopAt, seekAt);
    if (position_ + remaining < eventAt) {
      position_ += remaining;
      return;
    }
    remaining -= eventAt - position_;
    if (latency_ > 0.0) {
      NoteBreak(eventAt, false);
      // The part of this step after the event has already been played, so it is turned back into
      // real seconds and counted.
      sinceBreak_ = remaining / rate_;
    }
    if (seekAt <= loopAt) {
      position_ = seekTarget_;
      seekQueued_ = false;
    } else {
      position_ = selStart_;
      // Whole loops end where they began, so only the rest matters: 7 seconds left over a 2 second
      // selection becomes 1.
      if (seekAt == kNever) remaining = std::fmod(remaining, selEnd_ - selStart_);
    }
  }
}

void Transport::Play() {
  // Resuming from a pause keeps the paused position; otherwise play starts at the edit cursor.
  if (mode_ != PlayMode::Paused) position_ = editCursor_;
  mode_ = PlayMode::Playing;
  seekQueued_ = false;
  NoteBreak(position_, true);
}

void Transport::Stop() {
  mode_ = PlayMode::Stopped;
  seekQueued_ = false;
}

void Transport::Pause() {
  switch (mode_) {
    case PlayMode::Playing:
      // Takes the heard position while the mode is still Playing, so resuming continues from what
      // was last heard and not from the engine's lead.
      position_ = PlayPosition();
      mode_ = PlayMode::Paused;
      seekQueued_ = false;
      break;
    case PlayMode::Paused:
      mode_ = PlayMode::Playing;
      NoteBreak(position_, true);
      break;
    case PlayMode::Stopped:
      position_ = editCursor_;
      mode_ = PlayMode::Paused;
      break;
  }
}

// The cursor moves in every mode, but playback follows only if seekPlay is set. While playing, a
// landing time queues the jump for Advance and replaces an earlier queued one; without it the jump
// is immediate.
void Transport::SetEditCursor(double time, bool seekPlay, std::optional<double> landAt) {
  editCursor_ = NonNegative(time);
  if (!seekPlay) return;
  if (mode_ == PlayMode::Paused) {
    position_ = editCursor_;
  } else if (mode_ == PlayMode::Playing) {
    if (landAt) {
      seekQueued_ = true;
      seekTarget_ = editCursor_;
      seekLandAt_ = *landAt;
    } else {
      // Records the old position before the next line overwrites it.
      NoteBreak(position_, false);
      position_ = editCursor_;
      seekQueued_ = false;
    }
  }
}

void Transport::SetRate(double rate) {
  if (!std::isfinite(rate) || rate <= 0.0) return;
  rate_ = std::clamp(rate, kMinRate, kMaxRate);
}

void Transport::SetLatency(double seconds) {
  if (std::isfinite(seconds) && seconds >= 0.0) latency_ = seconds;
}

void Transport::SetSelection(double start, double end) {
  start = NonNegative(start);
  end = NonNegative(end);
  if (end < start) std::swap(start, end);
  selStart_ = start;
  selEnd_ = end;
}

int Transport::StateBits() const {
  switch (mode_) {
    case PlayMode::Playing:
      return 1;
    case PlayMode::Paused:
      return 2;
    case PlayMode::Stopped:
      break;
  }
  return 0;
}

double Transport::PlayPosition() const {
  if (mode_ == PlayMode::Stopped) return editCursor_;
  if (mode_ == PlayMode::Paused || latency_ <= 0.0) return position_;
  // Sound from before the break is still coming out. After silence the position waits at the
  // start; after a jump from 10 with latency 0.1 at rate 1, 0.04 seconds later it reads 10 - 0.06
  // = 9.94.
  if (sinceBreak_ < latency_) {
    if (breakFromSilence_) return beforeBreak_;
    return std::max(0.0, beforeBreak_ - (latency_ - sinceBreak_) * rate_);
  }
  return std::max(0.0, position_ - latency_ * rate_);
}

double Transport::EnginePosition() const { return mode_ == PlayMode::Stopped ? editCursor_ : position_; }

}  // namespace standin
