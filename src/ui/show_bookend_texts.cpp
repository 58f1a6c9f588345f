/*
 * Turns the ready check's findings and the finished show's report into English text. Each finding
 * becomes a sentence and, where it has a fix, a button caption; the console report joins both
 * under the headline. The summary of a finished show is built line by line from the report's
 * figures, then from what happened to its file and its copy in the project. The functions keep no
 * state and work only from their arguments, so the order of calls doesn't matter.
 */
#include "ui/show_bookend_texts.h"

#include <charconv>
#include <cstddef>
#include <system_error>

#include "platform/clock_text.h"

namespace {

// Enough names to recognise; the rest are counted.
constexpr std::size_t kNamesShown = 3;

// Five names A to E give "A, B, C and 2 more"; exactly three give "A, B, C" with no tail. The
// subtraction is unsigned, so it has to stay behind the size test.
std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    if (i > 0) text += ", ";
    text += names[i];
  }
  if (names.size() > kNamesShown) text += " and " + std::to_string(names.size() - kNamesShown) + " more";
  return text;
}

// Only a count of exactly 1 takes the singular; 0 takes the plural. The caller passes both forms,
// so their case follows the text around them.
std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// std::to_chars ignores the locale, so the decimal separator stays a point: 0.5 gives "0.50". It
// writes no terminating zero, which is why the string is built up to r.ptr. A value too long for
// the buffer gives "?".
std::string TwoDecimals(double value) {
  char buffer[64];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("?");
}

std::string SongText(int songNumber) { return "Song " + std::to_string(songNumber); }

}  // namespace

// What `amount` means depends on the issue: a play rate for PlayRate, a length of time for the two
// set-length issues. The length issues differ only in their wording, so `amount` is expected as a
// positive difference in both.
std::string ReadyLineText(const ReadyLine& line) {
  switch (line.issue) {
    case ReadyIssue::MissingSong:
      return SongText(line.songNumber) + " is missing: region " + std::to_string(line.regionId) +
             " is not in this project";
    case ReadyIssue::TracksMuted:
      return Counted(line.names.size(), "track", "tracks") + " muted: " + Names(line.names);
    case ReadyIssue::TracksSoloed:
      return Counted(line.names.size(), "track", "tracks") + " soloed: " + Names(line.names);
    case ReadyIssue::MasterMuted:
      return "The master track is muted";
    case ReadyIssue::PlayRate:
      return "The play rate is " + TwoDecimals(line.amount) + ", not 1.00";
    case ReadyIssue::Repeat:
      return "Repeat is on";
    case ReadyIssue::TimeSelection:
      return "A time selection is set";
    case ReadyIssue::Metronome:
      return "The metronome is on";
    case ReadyIssue::SetTooLong:
      return "The setlist is " + FormatHms(line.amount) + " longer than the set time";
    case ReadyIssue::SetTooShort:
      return "The setlist is " + FormatHms(line.amount) + " shorter than the set time";
    case ReadyIssue::HandOverOffBar:
      return SongText(line.songNumber) + " starts by itself but not on a bar line";
    case ReadyIssue::HandOverShortRegion:
      return SongText(line.songNumber) + " starts by itself but is shorter than one bar";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can still
  // warn when a new issue has no text.
  return std::string();
}

std::string ReadyFixText(ReadyFix fix) {
  switch (fix) {
    case ReadyFix::None:
      return std::string();
    case ReadyFix::UnmuteTracks:
      return "UNMUTE ALL";
    case ReadyFix::UnsoloTracks:
      return "UNSOLO ALL";
    case ReadyFix::UnmuteMaster:
      return "UNMUTE";
    case ReadyFix::NormalRate:
      return "RATE 1.0";
    case ReadyFix::RepeatOff:
      return "REPEAT OFF";
    case ReadyFix::ClearSelection:
      return "CLEAR";
    case ReadyFix::MetronomeOff:
      return "METRONOME OFF";
  }
  return std::string();
}

std::string ReadyHeadline(const std::vector<ReadyLine>& lines) {
  if (lines.empty()) return kReadyText;
  return "READY CHECK: " + Counted(lines.size(), "THING", "THINGS") + " TO LOOK AT";
}

// A line with a fix reads like "- Repeat is on  [REPEAT OFF]"; one without ends after its
// sentence. An empty list leaves just the title and the headline.
std::string ReadyCheckReport(const std::vector<ReadyLine>& lines) {
  std::string text = "\n=== READY CHECK ===\n" + ReadyHeadline(lines) + "\n";
  for (const ReadyLine& line : lines) {
    text += "- " + ReadyLineText(line);
    const std::string fix = ReadyFixText(line.fix);
    if (!fix.empty()) text += "  [" + fix + "]";
    text += "\n";
  }
  return text;
}

std::string ReportFileName(const FinishedReport& finished) {
  // Both separators count, so "C:\sets\a.csv" and "/sets/a.csv" both give "a.csv". A path without
  // a separator is taken whole.
  const std::size_t slash = finished.filePath.find_last_of("/\\");
  const std::string name =
      slash == std::string::npos ? finished.filePath : finished.filePath.substr(slash + 1);
  return finished.file == ReportFileState::Written && !name.empty() ? name : std::string("show-report.csv");
}

std::vector<std::string> FinishedSummaryLines(const FinishedReport& finished) {
  std::vector<std::string> lines;
  if (!finished.present) return lines;
  const ReportSummary& s = finished.summary;
  lines.push_back("SONGS PLAYED: " + std::to_string(s.songsPlayed) + " OF " + std::to_string(s.songsPlanned));
  const double planned = finished.report.durationSeconds;
  const double over = s.setSeconds - planned;
  std::string setTime = "SET TIME: " + FormatHms(s.setSeconds) + " OF " + FormatHms(planned) + " PLANNED";
  // A difference of less than a second either way adds no remark. With 3600 seconds planned, 3725
  // played is 125 over, while 3599.5 counts as on time. The shortfall is negated so that a
  // positive time is formatted.
  if (over >= 1.0) setTime += ", " + FormatHms(over) + " OVER";
  if (over <= -1.0) setTime += ", " + FormatHms(-over) + " UNDER";
  lines.push_back(setTime);
  // A negative entry index stands for no late song; any other must be a valid index into the
  // report's entries, since the accesses below are unchecked.
  if (s.largestDelayEntry < 0) {
    lines.push_back("NO SONG STARTED LATE");
  } else {
    // The entry index counts pauses too, but the text names the song by its place among songs. For
    // song, pause, song with the delay at index 2, the loop counts 2, so the line says song 2.
    int songNumber = 0;
    for (int i = 0; i <= s.largestDelayEntry; ++i)
      if (!finished.report.entries[static_cast<std::size_t>(i)].isPause) ++songNumber;
    const ReportEntry& late = finished.report.entries[static_cast<std::size_t>(s.largestDelayEntry)];
    std::string where =
        "LARGEST DELAY: " + FormatHms(s.largestDelaySeconds) + " AT SONG " + std::to_string(songNumber);
    if (!late.name.empty()) where += " (" + late.name + ")";
    lines.push_back(where);
  }
  switch (finished.file) {
    case ReportFileState::Written:
      lines.push_back("REPORT SAVED AS " + ReportFileName(finished));
      break;
    case ReportFileState::Failed:
      lines.push_back("THE REPORT FILE COULD NOT BE WRITTEN: " + finished.filePath);
      break;
    case ReportFileState::NotSaved:
      lines.push_back("NO REPORT FILE: THE PROJECT HAS NEVER BEEN SAVED");
      break;
  }
  // Independent of the file's outcome: a report can be saved as a file and still get this line.
  if (!finished.stored) lines.push_back("THE REPORT COULD NOT BE KEPT IN THE PROJECT");
  return lines;
}
