// The stand-in host's transport for one project: play state, play position, edit cursor, time
// selection, repeat and master play rate. It moves only when told how much real time has passed, so
// the same code runs on a test's manual clock and on the real clock.
//
// The position it reports while playing is the audible one: what the playback engine rendered the
// output latency ago. It lags the engine by latency × rate, keeps reporting the old place for the
// latency after a jump or a loop turn, and stands at the start for the latency after playback starts.
#pragma once

#include <optional>

namespace standin {

enum class PlayMode { Stopped, Playing, Paused };

class Transport {
 public:
  // Moves the play position by `realSeconds` × rate while playing: a queued seek lands when the
  // position reaches its bar line; with repeat on and a time selection, reaching the selection's end
  // from anywhere before it goes back to its start. Everything else plays on.
  void Advance(double realSeconds);

  // The play button: starts at the edit cursor; resumes where it stood when paused; while playing,
  // starts again at the edit cursor.
  void Play();
  // The stop button: stops; the play position then reads as the edit cursor.
  void Stop();
  // The pause button: pauses while playing (where it was heard), resumes while paused, pauses at the
  // edit cursor when stopped.
  void Pause();
  // Moves the edit cursor (negative times become 0). With `seekPlay` while playing, playback follows:
  // at once, or, when `landAt` is given (smooth seek), when the position reaches that time. While
  // paused the paused position follows at once.
  void SetEditCursor(double time, bool seekPlay, std::optional<double> landAt);

  // Ignored unless finite and > 0; held within the host's range 0.25 to 4.
  void SetRate(double rate);
  // The output latency in real seconds (0 by default); ignored unless finite and >= 0.
  void SetLatency(double seconds);
  void SetRepeat(bool on) { repeat_ = on; }
  // One range for the time selection and the loop points (the host links them by default). A reversed
  // range is put in order; negative times become 0.
  void SetSelection(double start, double end);

  // Bit 0 playing, bit 1 paused.
  int StateBits() const;
  // The audible position while playing; the paused position; the edit cursor when stopped.
  double PlayPosition() const;
  // Where the playback engine is: the position the audible one follows (a smooth seek lands by it).
  double EnginePosition() const;
  double EditCursor() const { return editCursor_; }
  double Rate() const { return rate_; }
  bool Repeat() const { return repeat_; }
  double SelectionStart() const { return selStart_; }
  double SelectionEnd() const { return selEnd_; }

 private:
  PlayMode mode_ = PlayMode::Stopped;
  double position_ = 0.0;
  double editCursor_ = 0.0;
  double rate_ = 1.0;
  bool repeat_ = false;
  double selStart_ = 0.0;
  double selEnd_ = 0.0;
  bool seekQueued_ = false;
  double seekTarget_ = 0.0;
  double seekLandAt_ = 0.0;
  double latency_ = 0.0;
  // The last break in the engine's path (start, jump or loop turn): real seconds since it and the
  // position heard just before it (for a start: the start itself, nothing having been heard).
  double sinceBreak_ = 0.0;
  double beforeBreak_ = 0.0;
  bool breakFromSilence_ = false;

  void NoteBreak(double heardBefore, bool fromSilence);
};

}  // namespace standin
