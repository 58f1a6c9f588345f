// The show report's way from the engines' notes to the project, the CSV file beside it and the
// FINISHED page.
#pragma once

#include <string>

#include "show/show_changes.h"
#include "show/show_report.h"

class AppState;

enum class ReportFileState {
  NotSaved,  // the project was never saved: there is no folder beside it to write to
  Written,
  Failed,
};

// The report of the show that ended last, as the FINISHED page shows it.
struct FinishedReport {
  bool present = false;
  ShowReport report;
  ReportSummary summary;
  bool stored = false;  // kept in the project
  ReportFileState file = ReportFileState::NotSaved;
  std::string filePath;  // written to, or tried
  std::string csv;       // the file's text, which the phone page offers for download
};

// Fed with every batch of the engines' notes, in order: a show that starts begins a report, one that
// ends has its report stored, written and shown; a show left without ending leaves none.
void FollowShowReport(AppState& app, const ShowChanges& changes);
