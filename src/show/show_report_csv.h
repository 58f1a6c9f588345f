// The show report as a CSV file beside the project file: its name and its text.
#pragma once

#include <cstdint>
#include <string>

#include "show/show_report.h"

struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// The calendar date and time `ms` milliseconds after 1970-01-01 00:00.
CivilTime CivilTimeAt(std::int64_t ms);

// "<folder>/<project>-show-YYYY-MM-DD-HHMM.csv" beside the project file, the project's name without
// its extension; empty for a project never saved. `attempt` > 1 adds "-2", "-3" ... before the
// extension, for a second show ending in the same minute.
std::string ReportFilePath(const std::string& projectPath, const CivilTime& ended, int attempt = 1);

// One header row, then one row per setlist entry; wall-clock times are local (`localOffsetMs`).
std::string ReportCsv(const ShowReport& report, std::int64_t localOffsetMs);
