/*
 * Turns a finished report into CSV text and makes the name of the file it goes into; nothing here
 * writes to disk. Wall-clock times are milliseconds since 1970: the caller's local offset is added
 * first, then CivilTimeAt splits the sum into date and time, so no time zone is looked up here.
 * Each row takes its outcome and re-plays from the report's own functions.
 */
#include "show/show_report_csv.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace {

constexpr std::int64_t kDayMs = 86400000;

// Rounds down where plain division rounds towards zero: -1 ms gives day -1, not day 0, so the rest
// within the day stays between 0 and kDayMs - 1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Pads but never cuts, and drops a minus sign.
std::string Padded(int value, int width) {
  std::string text = std::to_string(value < 0 ? -value : value);
  while (static_cast<int>(text.size()) < width) text.insert(text.begin(), '0');
  return text;
}

std::string Seconds(double value) {
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  // to_chars writes a point whatever the locale, so a decimal comma cannot split the field.
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0.000");
}

std::string DateTimeText(const CivilTime& t) {
  return Padded(t.year, 4) + "-" + Padded(t.month, 2) + "-" + Padded(t.day, 2) + " " + Padded(t.hour, 2) +
         ":" + Padded(t.minute, 2) + ":" + Padded(t.second, 2) + "." + Padded(t.millisecond, 3);
}

// A field as a CSV reader takes it back: quoted when it holds a separator, a quote or a line break.
std::string Field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled: 5" mix becomes "5"" mix".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

const char* OutcomeText(EntryOutcome outcome) {
  switch (outcome) {
    case EntryOutcome::Played:
      return "played";
    case EntryOutcome::PassedOver:
      return "passed over";
    case EntryOutcome::NotReached:
      return "not reached";
    case EntryOutcome::Pause:
      return "pause";
  }
  return "";
}

}  // namespace

CivilTime CivilTimeAt(std::int64_t ms) {
  CivilTime t;
  const std::int64_t days = FloorDiv(ms, kDayMs);
  std::int64_t inDay = ms - days * kDayMs;
  t.millisecond = static_cast<int>(inDay % 1000);
  inDay /= 1000;
  t.second = static_cast<int>(inDay % 60);
  t.minute = static_cast<int>(inDay / 60 % 60);
  t.hour = static_cast<int>(inDay / 3600);
  // Days since 1970 to a proleptic Gregorian date, counted in 400-year eras from 0000-03-01.
  const std::int64_t z = days + 719468;
  // For ms = 0, z is 719468, so era is 4, doe 135080, yoe 369 and doy 306; mp is then 10, which
  // gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
  // spill into the next year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, which puts the leap day at the very end of the year.
  const std::int64_t mp = (5 * doy + 2) / 153;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the counted year that began the March before, hence the added
  // 1.
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

std::string ReportFilePath(const std::string& projectPath, const CivilTime& ended, int attempt) {
  const std::size_t slash = projectPath.find_last_of("/\\");
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string name = projectPath.substr(nameAt);
  const std::size_t dot = name.find_last_of('.');
  // Only the last extension goes, so "gig.v2.rpp" gives "gig.v2"; a dot in first place is part of
  // the name. Folders are left out of the search, as their names may hold dots too.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.empty()) return std::string();
  std::string path = projectPath.substr(0, nameAt) + name + "-show-" + Padded(ended.year, 4) + "-" +
                     Padded(ended.month, 2) + "-" + Padded(ended.day, 2) + "-" + Padded(ended.hour, 2) +
                     Padded(ended.minute, 2);
  if (attempt > 1) path += "-" + std::to_string(attempt);
  return path + ".csv";
}

// The fields below must follow the header's order, 15 in each row. A blank means "does not apply":
// a song never started has no actual start or delay, rather than 0.
std::string ReportCsv(const ShowReport& report, std::int64_t localOffsetMs) {
  std::string csv =
      "Entry,Song,Region,Name,Outcome,Region missing,Planned start (show s),Actual start (show s),"
      "Planned start,Actual start,Delay (s),Planned length (s),Length played (s),Stops,Re-plays\r\n";
  int song = 0;
  for (std::size_t i = 0; i < report.entries.size(); ++i) {
    const ReportEntry& e = report.entries[i];
    const bool started = e.starts > 0;
    // Half a millisecond is added because the cast cuts off: 2.9999 ms becomes 3, not 2.
    const std::int64_t plannedWall =
        report.startWallMs + static_cast<std::int64_t>(e.plannedStart * 1000.0 + 0.5);
    csv += std::to_string(i + 1) + ",";
    // The number goes up for songs only, so after a pause in row 3 the song in row 4 is number 3.
    csv += (e.isPause ? std::string() : std::to_string(++song)) + ",";
    csv += (e.isPause ? std::string() : std::to_string(e.regionId)) + ",";
    csv += Field(e.isPause ? std::string("PAUSE") : e.name) + ",";
    csv += std::string(OutcomeText(OutcomeOf(report, i))) + ",";
    csv += std::string(e.missing ? "yes" : "") + ",";
    csv += (e.isPause ? std::string() : Seconds(e.plannedStart)) + ",";
    csv += (started ? Seconds(e.startShowSeconds) : std::string()) + ",";
    csv += (e.isPause ? std::string() : DateTimeText(CivilTimeAt(plannedWall + localOffsetMs))) + ",";
    csv += (started ? DateTimeText(CivilTimeAt(e.startWallMs + localOffsetMs)) : std::string()) + ",";
    csv += (started ? Seconds(e.delaySeconds) : std::string()) + ",";
    csv += (e.isPause ? std::string() : Seconds(e.plannedLength)) + ",";
    csv += Seconds(e.playedSeconds) + ",";
    csv += std::to_string(e.stops) + ",";
    csv += std::to_string(Replays(e)) + "\r\n";
  }
  return csv;
}
