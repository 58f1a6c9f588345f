// What the live page says before a show (the ready check) and after it (the FINISHED page's summary of
// the show report), and the same as console text for a module without a window.
#pragma once

#include <string>
#include <vector>

#include "app/ready_check.h"
#include "app/show_report_keeping.h"

inline constexpr const char* kReadyText = "READY";

// One line of the ready check, e.g. "2 tracks muted: Bass, Keys".
std::string ReadyLineText(const ReadyLine& line);
// The text of the line's fix button; empty when the module cannot fix it.
std::string ReadyFixText(ReadyFix fix);
// "READY" for an empty list, else "READY CHECK: " and how many things to look at.
std::string ReadyHeadline(const std::vector<ReadyLine>& lines);
// The check for the host's console: the headline, then one line each with its fix.
std::string ReadyCheckReport(const std::vector<ReadyLine>& lines);

// The report file's name without its folder; "show-report.csv" when no file was written (the name a
// download gets).
std::string ReportFileName(const FinishedReport& finished);

// The FINISHED page's summary: songs played, the set time against the plan, the largest delay and
// where, then what became of the report (file and project). Empty without a report.
std::vector<std::string> FinishedSummaryLines(const FinishedReport& finished);
