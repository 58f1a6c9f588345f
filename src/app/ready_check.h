// The ready check: what would go wrong in the show about to start, read from the project and the host,
// with the one-click fixes for what the module can put right. It never blocks START SHOW.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AppState;

enum class ReadyIssue {
  MissingSong,   // a setlist song whose region is not in the project
  TracksMuted,   // `names`: the muted tracks
  TracksSoloed,  // `names`: the soloed tracks
  MasterMuted,
  PlayRate,  // `amount`: the host's rate
  Repeat,
  TimeSelection,
  Metronome,
  SetTooLong,           // `amount`: seconds of music beyond the set time
  SetTooShort,          // `amount`: seconds of the set time left without music
  HandOverOffBar,       // an auto-start hand-over into a song that does not start on a bar line
  HandOverShortRegion,  // an auto-start hand-over into a region shorter than one bar
};

enum class ReadyFix {
  None,
  UnmuteTracks,
  UnsoloTracks,
  UnmuteMaster,
  NormalRate,
  RepeatOff,
  ClearSelection,
  MetronomeOff
};

struct ReadyLine {
  ReadyIssue issue = ReadyIssue::MissingSong;
  ReadyFix fix = ReadyFix::None;
  int songNumber = 0;  // the song lines: its number in the setlist
  int regionId = -1;
  double amount = 0.0;
  std::vector<std::string> names;

  bool operator==(const ReadyLine& o) const {
    return issue == o.issue && fix == o.fix && songNumber == o.songNumber && regionId == o.regionId &&
           amount == o.amount && names == o.names;
  }
  bool operator!=(const ReadyLine& o) const { return !(*this == o); }
};

struct ReadyCheck {
  std::vector<ReadyLine> lines;  // empty: "READY"
  bool read = false;
  std::uint64_t readAtMs = 0;  // monotonic
};

// Music this much shorter than the set time, as a share of it, is worth a word.
constexpr double kMuchShorterShare = 0.2;
// The check reads the project and the host at most this often.
constexpr std::uint64_t kReadyCheckIntervalMs = 1000;

// Reads everything the check looks at, now.
std::vector<ReadyLine> ReadReadyLines(const AppState& app);
// Before a show (not while one is LIVE) the interface's check is read again once a second has passed
// since the last reading; the views hear of it when the lines changed.
void RefreshReadyCheck(AppState& app);
// Reads it again at once (after a fix, or when the live page is entered).
void RereadReadyCheck(AppState& app);

// The host setting behind `fix` is put right; refused while music plays, as the window's controls are.
using ReadyFixRefusal = std::optional<std::string>;
ReadyFixRefusal FixReadyIssue(AppState& app, ReadyFix fix);
// Every fix the check offers now.
ReadyFixRefusal FixAllReadyIssues(AppState& app);
