/*
 * Converts between seconds, beats and measures over a project whose tempo and signature change at
 * points. The base values and the sorted points are the source data, and every change to them
 * rebuilds a list of segments that carry the running beat and measure counts. A query finds the
 * segment that holds its position and calculates linearly from that segment's start. Time 0 has a
 * segment even without points, so the lookups can rely on a list that is not empty.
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

// The negated comparison also catches NaN, which ends up at the upper limit instead of reaching an
// undefined conversion to int.
int SaturatedMeasures(double measures) {
  if (!(measures < kMaxMeasures)) return static_cast<int>(kMaxMeasures);
  if (!(measures > -kMaxMeasures)) return -static_cast<int>(kMaxMeasures);
  return static_cast<int>(measures);
}

struct MeasureSplit {
  int measures = 0;
  double beatInMeasure = 0.0;
};

// Floors, so negative beats give negative measures with a rest that is not negative: -1 beat in
// 4/4 is measure -1, beat 3. A rest within the epsilon of either bar line snaps to it, so
// 7.9999999999 beats count as measure 2, beat 0.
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

// Quarter notes are scaled to the denominator's unit: 120 in 6/8 is 120 / 60 * 8 / 4 = 4 beats per
// second. An unusable tempo gives 0, so beats stand still.
double TempoMap::Segment::BeatsPerSecond() const {
  if (!(bpm > 0.0) || !std::isfinite(bpm)) return 0.0;
  return bpm / 60.0 * denominator / 4.0;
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
  // Zero marks the signature as unchanged, which Rebuild tests through the numerator alone.
  if (!ValidSignature(p.numerator, p.denominator)) p.numerator = p.denominator = 0;
  // Keeps points_ sorted with unique times, as Rebuild needs. Negative times were moved to 0
  // above, so such points replace one another.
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
    // A point at the start alters the first segment in place, so no segment of zero length appears
    // at time 0.
    if (p.time <= 0.0) {
      Segment& start = segments_.front();
      start.bpm = p.bpm;
      if (p.numerator > 0) {
        start.numerator = p.numerator;
        start.denominator = p.denominator;
      }
      continue;
    }
    // Refers into segments_, so it must not be used after the push_back below, which may move the
    // elements.
    const Segment& prev = segments_.back();
    Segment s = prev;
    s.time = p.time;
    s.bpm = p.bpm;
    s.beats = prev.beats + (p.time - prev.time) * prev.BeatsPerSecond();
    if (p.numerator > 0) {
      // The new signature starts a measure at once, and a measure cut short counts as one. With
      // 120 BPM in 4/4 and a 3/4 point at 5 seconds, 10 beats have passed: 2 measures and 2 beats,
      // so the new origin is measure 3.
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

// Segments after a stretch of unknown tempo start at the same beat count, and the last of them is
// chosen.
const TempoMap::Segment& TempoMap::SegmentAtBeats(double fullBeats) const {
  std::size_t i = 0;
  while (i + 1 < segments_.size() && segments_[i + 1].beats <= fullBeats) ++i;
  return segments_[i];
}

// Points without a signature share their predecessor's measure origin, so this may return a later
// segment than the one that holds the measure. Origin and numerator are the same in both, and
// BeatsToTime then finds the right tempo.
const TempoMap::Segment& TempoMap::SegmentAtMeasure(int measure) const {
  std::size_t i = 0;
  while (i + 1 < segments_.size() && segments_[i + 1].barOriginMeasure <= measure) ++i;
  return segments_[i];
}

TimeSignatureAt TempoMap::SignatureAt(double time) const {
  const Segment& s = SegmentAtTime(time);
  return TimeSignatureAt{s.numerator, s.denominator, s.bpm};
}

double TempoMap::DividedBpmAt(double time) const { return SegmentAtTime(time).BeatsPerSecond() * 60.0; }

BeatPosition TempoMap::TimeToBeats(double time) const {
  const Segment& s = SegmentAtTime(time);
  BeatPosition out;
  out.fullBeats = s.beats + (time - s.time) * s.BeatsPerSecond();
  const MeasureSplit split = SplitIntoMeasures(out.fullBeats - s.barOriginBeats, s.numerator);
  out.measure = SaturatedMeasures(static_cast<double>(s.barOriginMeasure) + split.measures);
  out.beatInMeasure = split.beatInMeasure;
  out.beatsPerMeasure = s.numerator;
  out.denominator = s.denominator;
  return out;
}

double TempoMap::BeatsToTime(double fullBeats) const {
  const Segment& s = SegmentAtBeats(fullBeats);
  const double perSecond = s.BeatsPerSecond();
  // Beats do not advance in this segment, so its start is the only time that can be given, and a
  // division by zero is avoided.
  if (perSecond <= 0.0) return s.time;
  return s.time + (fullBeats - s.beats) / perSecond;
}

double TempoMap::MeasureToTime(int measure, double beatInMeasure) const {
  const Segment& s = SegmentAtMeasure(measure);
  const double beats =
      s.barOriginBeats + (static_cast<double>(measure) - s.barOriginMeasure) * s.numerator + beatInMeasure;
  return BeatsToTime(beats);
}

// A time on a bar line gives the following one. With the 3/4 point at 5 seconds above, 4.5 lies in
// measure 2, and measure 3 starts at 5, where the point cuts the bar short.
double TempoMap::NextBarLineAfter(double time) const {
  return MeasureToTime(TimeToBeats(time).measure + 1, 0.0);
}

}  // namespace standin
