// The stand-in host's tempo map: a base tempo and signature, and tempo points that change them at once.
//
// Units, as the host counts them: a tempo is given in quarter notes per minute; a "beat" is one note of
// the current signature's denominator (so 6/8 at 120 has 240 beats per minute, and a measure has
// `numerator` beats). Full beats count from time 0 in the beat unit of each stretch. A point that
// carries a signature starts a new measure where it stands, even in the middle of a measure (the
// partial measure before it still counts as one). A point is an instant change, or (`ramp`, the
// project file's shape 0) the start of a linear change of tempo that reaches the next point's tempo
// at that point.
#pragma once

#include <vector>

namespace standin {

struct TempoPoint {
  double time = 0.0;  // seconds; points at or before 0 change the start of the project
  double bpm = 120.0;
  int numerator = 0;  // 0: the signature is unchanged by this point
  int denominator = 0;
  bool ramp = false;  // the tempo moves evenly from here to the next point's
};

struct BeatPosition {
  double beatInMeasure = 0.0;
  int measure = 0;  // whole measures before the time, 0-based
  int beatsPerMeasure = 4;
  double fullBeats = 0.0;
  int denominator = 4;
};

struct TimeSignatureAt {
  int numerator = 4;
  int denominator = 4;
  double bpm = 120.0;
};

class TempoMap {
 public:
  TempoMap();

  // The tempo and signature from time 0 until the first point. A tempo of 0 or less makes a project
  // whose tempo is unknown: the divided tempo then reads 0 and beats do not advance.
  void SetBase(double bpm, int numerator, int denominator);
  // Adds a point in time order; a point at the same time as an existing one replaces it.
  void AddPoint(const TempoPoint& point);
  // Back to 120 BPM 4/4 without points.
  void Clear();

  double BaseBpm() const { return baseBpm_; }
  int BaseNumerator() const { return baseNumerator_; }
  int BaseDenominator() const { return baseDenominator_; }

  TimeSignatureAt SignatureAt(double time) const;
  // Beats (of the signature's denominator) per minute; 0 when the tempo is unknown.
  double DividedBpmAt(double time) const;
  BeatPosition TimeToBeats(double time) const;
  double BeatsToTime(double fullBeats) const;
  // Time of `beatInMeasure` beats after the start of measure `measure`.
  double MeasureToTime(int measure, double beatInMeasure) const;
  // Start of the measure after the one that contains `time`.
  double NextBarLineAfter(double time) const;

 private:
  struct Segment {
    double time = 0.0;
    double bpm = 120.0;
    bool ramp = false;
    double endBpm = 120.0;  // the tempo at the segment's end: `bpm` unless it ramps
    double duration = 0.0;  // of a ramp: up to the next point
    int numerator = 4;
    int denominator = 4;
    double beats = 0.0;             // full beats at `time`
    double barOriginBeats = 0.0;    // full beats where the current signature's measures began
    int barOriginMeasure = 0;       // index of that measure
    double BeatsPerSecond() const;  // at the segment's start
    double BpmAfter(double seconds) const;
    double BeatsIn(double seconds) const;
    double SecondsFor(double beats) const;
  };

  void Rebuild();
  const Segment& SegmentAtTime(double time) const;
  const Segment& SegmentAtBeats(double fullBeats) const;
  const Segment& SegmentAtMeasure(int measure) const;

  double baseBpm_ = 120.0;
  int baseNumerator_ = 4;
  int baseDenominator_ = 4;
  std::vector<TempoPoint> points_;
  std::vector<Segment> segments_;
};

}  // namespace standin
