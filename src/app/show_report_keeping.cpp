#include "app/show_report_keeping.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "platform/clock.h"
#include "platform/new_file.h"
#include "platform/product_names.h"
#include "project/console.h"
#include "project/markers.h"
#include "project/project_dirty.h"
#include "project/project_memory.h"
#include "show/report_store.h"
#include "show/show_report_csv.h"
#include "show/show_state.h"

namespace {

// Shows ending in the same minute get a number each rather than one overwriting the other.
constexpr int kFileNameAttempts = 20;

bool Holds(const ShowChanges& changes, ShowChangeKind kind) {
  return std::any_of(changes.begin(), changes.end(), [kind](const ShowChange& c) { return c.kind == kind; });
}

std::string ProjectPathNow() {
  CurrentProject current;
  if (ReadCurrentProject(current)) return current.path;
  return RememberedProjectPath(TheApp().project);
}

void WriteReportFile(FinishedReport& finished) {
  const std::string projectPath = ProjectPathNow();
  finished.file = ReportFileState::NotSaved;
  finished.filePath.clear();
  if (projectPath.empty()) return;
  const CivilTime ended = CivilTimeAt(finished.report.endWallMs + platform::UtcOffsetMs());
  finished.file = ReportFileState::Failed;
  for (int attempt = 1; attempt <= kFileNameAttempts; ++attempt) {
    const std::string path = ReportFilePath(projectPath, ended, attempt);
    if (path.empty()) return;
    finished.filePath = path;
    const platform::NewFileResult result = platform::WriteNewFile(path, finished.csv);
    if (result == platform::NewFileResult::AlreadyExists) continue;
    if (result == platform::NewFileResult::Written) finished.file = ReportFileState::Written;
    return;
  }
}

void TellTheConsole(const FinishedReport& finished) {
  std::string text;
  if (!finished.stored) text += GIGBOLT_NAME ": the show report could not be kept in the project.\n";
  switch (finished.file) {
    case ReportFileState::Written:
      text += GIGBOLT_NAME ": show report written to " + finished.filePath + "\n";
      break;
    case ReportFileState::Failed:
      text += GIGBOLT_NAME ": the show report could not be written to " + finished.filePath + "\n";
      break;
    case ReportFileState::NotSaved:
      text += GIGBOLT_NAME ": no show report file: the project has never been saved.\n";
      break;
  }
  PrintToHostConsole(text);
}

void KeepFinishedReport(const ShowReport& report) {
  FinishedReport& finished = TheInterface().finished;
  finished = FinishedReport{};
  finished.present = true;
  finished.report = report;
  finished.summary = Summarise(report);
  finished.csv = ReportCsv(report, platform::UtcOffsetMs());
  finished.stored = StoreShowReport(report);
  MarkCurrentProjectDirty();
  WriteReportFile(finished);
  TellTheConsole(finished);
  TheInterface().changed.finishedReport = true;
}

}  // namespace

void FollowShowReport(const ShowChanges& changes) {
  ShowRecorder& recorder = TheApp().show.recorder;
  if (Holds(changes, ShowChangeKind::ShowStarted)) {
    const ScopedProjectView view;
    BeginReport(recorder, TheApp().show.setlist, view.Regions(), TheApp().show.clock.startMs,
                TheApp().show.clock.durationSeconds);
  }
  if (!recorder.recording) return;
  if (TheApp().show.clock.status != ShowStatus::LIVE && !Holds(changes, ShowChangeKind::ShowEnded)) {
    recorder = ShowRecorder{};  // reset, or left for another project: no show to report
    return;
  }
  if (RecordShowChanges(recorder, changes, platform::WallMs())) KeepFinishedReport(recorder.report);
}
