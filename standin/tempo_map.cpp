/*
 * Turns a base tempo and a time-ordered list of tempo points into segments, then answers questions
 * about time, beats and measures from them. A change to the base or the points ends in Rebuild,
 * which works from left to right because each segment's start beat and bar origin come from the
 * one before. Lookups leave the segments alone: they pick one by time, beats or measure and do the
 * arithmetic inside it. Measure lookups go through beats, so the two share one path to time.
 */
#include "standin/tempo_map.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// Positions this close to a bar line count as on it, so that a round trip through time does not
// land a hair before the line.
constexpr double kBeatEpsilon = 1e-9;

// Measure numbers saturate here, far inside int, so a project file with absurd times can neither
// overflow a conversion nor the sum of two measure counts.
constexpr double kMaxMeasures = 536870912.0;  // 2^29

// The tests are negated so that NaN, which fails any comparison, takes the first return and never
// reaches the cast.
int SaturatedMeasures(double measures) {
  if (!(measures < kMaxMeasures)) return static_cast<int>(kMaxMeasures);
  if (!(measures > -kMaxMeasures)) return -static_cast<int>(kMaxMeasures);
  return static_cast<int>(measures);
}

struct MeasureSplit {
  int measures = 0;
  double beatInMeasure = 0.0;
};

// Floor keeps the beat non-negative before the origin: -1 beat in 4/4 is measure -1, beat 3. A
// beat of 3.9999999999 snaps to beat 0 of the next measure.
MeasureSplit SplitIntoMeasures(double beatsSinceOrigin, int beatsPerMeasure) {
  const double perMeasure = beatsPerMeasure > 0 ? beatsPerMeasure : 4;
  double whole = std::floor(beatsSinceOrigin / perMeasure);
  double rest = beatsSinceOrigin - whole * perMeasure;
  if (rest > perMeasure - kBeatEpsilon) {
    whole += 1.0;
    rest = 0.0;
  } else if (rest < kBeatEpsilon) {
    rest = 0.0;
  }
  return MeasureSplit{SaturatedMeasures(whole), rest};
}

bool ValidSignature(int numerator, int denominator) { return numerator > 0 && denominator > 0; }

}  // namespace

double TempoMap::Segment::BeatsPerSecond() const {
  if (!(bpm > 0.0) || !std::isfinite(bpm)) return 0.0;
  return bpm / 60.0 * denominator / 4.0;
}

double TempoMap::Segment::BpmAfter(double seconds) const {
  // A ramp with no point after it keeps duration 0 and so holds its starting tempo.
  if (!ramp || !(duration > 0.0)) return bpm;
  const double along = std::clamp(seconds / duration, 0.0, 1.0);
  return bpm + (endBpm - bpm) * along;
}

// Beats per second move linearly in a ramp: a + k t, so the beats are a t + k t² / 2.
double TempoMap::Segment::BeatsIn(double seconds) const {
  // Example: 60 to 120 BPM over 10 s in 4/4 gives a = 1 and k = 0.1, so 10 s hold 10 + 5 = 15
  // beats.
  const double a = BeatsPerSecond();
  if (!ramp || !(duration > 0.0) || a <= 0.0 || !(endBpm > 0.0)) return a * seconds;
  const double k = (endBpm - bpm) / 60.0 * denominator / 4.0 / duration;
  return a * seconds + k * seconds * seconds / 2.0;
}

// Inverse of BeatsIn. For 15 beats of that ramp, disc is 1 + 3 = 4 and the result is 30 / (1 + 2)
// = 10 s.
double TempoMap::Segment::SecondsFor(double beats) const {
  const double a = BeatsPerSecond();
  if (a <= 0.0) return 0.0;
  if (!ramp || !(duration > 0.0) || !(endBpm > 0.0)) return beats / a;
  const double k = (endBpm - bpm) / 60.0 * denominator / 4.0 / duration;
  // The root of k t² / 2 + a t - beats = 0 near zero, in the form that stays exact as k goes to 0.
  const double disc = a * a + 2.0 * k * beats;
  if (disc < 0.0) return duration;
  return 2.0 * beats / (a + std::sqrt(disc));
}

TempoMap::TempoMap() { Rebuild(); }

void TempoMap::SetBase(double bpm, int numerator, int denominator) {
  baseBpm_ = bpm;
  if (ValidSignature(numerator, denominator)) {
    baseNumerator_ = numerator;
    baseDenominator_ = denominator;
  }
  Rebuild();
}

void TempoMap::AddPoint(const TempoPoint& point) {
  TempoPoint p = point;
  if (p.time < 0.0) p.time = 0.0;
  // Both become 0, so Rebuild can test the numerator alone.
  if (!ValidSignature(p.numerator, p.denominator)) p.numerator = p.denominator = 0;
  // The list stays sorted with one point per time, which Rebuild relies on.
  auto at = std::lower_bound(points_.begin(), points_.end(), p.time,
                             [](const TempoPoint& q, double t) { return q.time < t; });
  if (at != points_.end() && at->time == p.time)
    *at = p;
  else
    points_.insert(at, p);
  Rebuild();
}

void TempoMap::Clear() {
  baseBpm_ = 120.0;
  baseNumerator_ = 4;
  baseDenominator_ = 4;
  points_.clear();
  Rebuild();
}

void TempoMap::Rebuild() {
  segments_.clear();
  Segment first;
  first.bpm = baseBpm_;
  first.numerator = baseNumerator_;
  first.denominator = baseDenominator_;
  segments_.push_back(first);
  for (const TempoPoint& p : points_) {
    // A point at the start edits the first segment instead of adding one, so the map still begins
    // at time 0, beat 0, measure 0.
    if (p.time <= 0.0) {
      Segment& start = segments_.front();
      start.bpm = p.bpm;
      start.ramp = p.ramp;
      if (p.numerator > 0) {
        start.numerator = p.numerator;
        start.denominator = p.denominator;
      }
      continue;
    }
    Segment& prev = segments_.back();
    // A ramp's slope is known only once the next point is reached, and must be set before BeatsIn
    // measures the segment below.
    if (prev.ramp) {
      prev.endBpm = p.bpm;
      prev.duration = p.time - prev.time;
    }
    // The copy carries over the signature and bar origin, so a point that changes only the tempo
    // does not disturb the measure count.
    Segment s = prev;
    s.time = p.time;
    s.bpm = p.bpm;
    s.ramp = p.ramp;
    s.duration = 0.0;
    s.beats = prev.beats + prev.BeatsIn(p.time - prev.time);
    if (p.numerator > 0) {
      // Example: 4/4 at 120 with a 3/4 point at 3 s. Six beats have passed, one measure and two
      // beats, so the new signature starts at measure 2.
      const MeasureSplit split = SplitIntoMeasures(s.beats - prev.barOriginBeats, prev.numerator);
      s.numerator = p.numerator;
      s.denominator = p.denominator;
      s.barOriginBeats = s.beats;
      s.barOriginMeasure = SaturatedMeasures(static_cast<double>(prev.barOriginMeasure) + split.measures +
                                             (split.beatInMeasure > 0.0 ? 1 : 0));
    }
    segments_.push_back(s);
  }
}

const TempoMap::Segment& TempoMap::SegmentAtTime(double time) const {
  std::size_t i = 0;
  while (i + 1 < segments_.size() && segments_[i + 1].time <= time) ++i;
  return segments_[i];
}

// When segments share a start beat, as after a stretch without tempo, the last of them wins.
const TempoMap::Segment& TempoMap::SegmentAtBeats(double fullBeats) const {
  std::size_t i = 0;
  while (i + 1 < segments_.size() && segments_[i + 1].beats <= fullBeats) ++i;
  return segments_[i];
}

const TempoMap::Segment& TempoMap::SegmentAtMeasure(int measure) const {
  std::size_t i = 0;
  while (i + 1 < segments_.size() && segments_[i + 1].barOriginMeasure <= measure) ++i;
  return segments_[i];
}

TimeSignatureAt TempoMap::SignatureAt(double time) const {
  const Segment& s = SegmentAtTime(time);
  return TimeSignatureAt{s.numerator, s.denominator, s.BpmAfter(time - s.time)};
}

double TempoMap::DividedBpmAt(double time) const {
  const Segment& s = SegmentAtTime(time);
  const double bpm = s.BpmAfter(time - s.time);
  // The segment's starting tempo is checked too, so a ramp from an unknown tempo reads 0, in line
  // with its beats standing still.
  if (!(bpm > 0.0) || !std::isfinite(bpm) || s.BeatsPerSecond() <= 0.0) return 0.0;
  return bpm * s.denominator / 4.0;
}

BeatPosition TempoMap::TimeToBeats(double time) const {
  const Segment& s = SegmentAtTime(time);
  BeatPosition out;
  out.fullBeats = s.beats + s.BeatsIn(time - s.time);
  const MeasureSplit split = SplitIntoMeasures(out.fullBeats - s.barOriginBeats, s.numerator);
  out.measure = SaturatedMeasures(static_cast<double>(s.barOriginMeasure) + split.measures);
  out.beatInMeasure = split.beatInMeasure;
  out.beatsPerMeasure = s.numerator;
  out.denominator = s.denominator;
  return out;
}

double TempoMap::BeatsToTime(double fullBeats) const {
  const Segment& s = SegmentAtBeats(fullBeats);
  if (s.BeatsPerSecond() <= 0.0) return s.time;
  return s.time + s.SecondsFor(fullBeats - s.beats);
}

// The segment found here supplies only the bar origin and signature; BeatsToTime looks up the
// tempo again, since the beat may lie in another segment. In the 3/4 example, measure 3 beat 1 is
// 6 + 3 + 1 = 10 beats, or 5 s.
double TempoMap::MeasureToTime(int measure, double beatInMeasure) const {
  const Segment& s = SegmentAtMeasure(measure);
  const double beats =
      s.barOriginBeats + (static_cast<double>(measure) - s.barOriginMeasure) * s.numerator + beatInMeasure;
  return BeatsToTime(beats);
}

// A time on a bar line gives the following line: 2 s in 4/4 at 120 gives 4 s. Saturation leaves
// room for the + 1.
double TempoMap::NextBarLineAfter(double time) const {
  return MeasureToTime(TimeToBeats(time).measure + 1, 0.0);
}

}  // namespace standin
