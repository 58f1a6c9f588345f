/*
 * Turns the engines' notes into a kept report: FollowShowReport feeds the recorder, and once the
 * recorder says the show is complete, KeepFinishedReport fills the finished record, stores it in
 * the project, writes the CSV file and prints the outcome to the host's console. Storing and
 * writing succeed or fail separately, and the record notes each.
 */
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

std::string ProjectPathNow(const AppState& app) {
  CurrentProject current;
  // The path held in the app's state serves only when the current project cannot be read.
  if (ReadCurrentProject(current)) return current.path;
  return app.project.path;
}

void WriteReportFile(AppState& app, FinishedReport& finished) {
  const std::string projectPath = ProjectPathNow(app);
  finished.file = ReportFileState::NotSaved;
  finished.filePath.clear();
  if (projectPath.empty()) return;
  const CivilTime ended = CivilTimeAt(finished.report.endWallMs + platform::UtcOffsetMs());
  // Set before the tries so that each way out without a written file leaves Failed, including when
  // all 20 names are taken.
  finished.file = ReportFileState::Failed;
  for (int attempt = 1; attempt <= kFileNameAttempts; ++attempt) {
    const std::string path = ReportFilePath(projectPath, ended, attempt);
    if (path.empty()) return;
    finished.filePath = path;
    const platform::NewFileResult result = platform::WriteNewFile(path, finished.csv);
    // Only a taken name leads to the next number; another failure ends the tries, with `filePath`
    // naming the file that was tried.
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

void KeepFinishedReport(AppState& app, const ShowReport& report) {
  FinishedReport& finished = app.ui.finished;
  // Starts from an empty record so that nothing of the previous show's report remains.
  finished = FinishedReport{};
  finished.present = true;
  finished.report = report;
  finished.summary = Summarise(report);
  finished.csv = ReportCsv(report, platform::UtcOffsetMs());
  finished.stored = StoreShowReport(report);
  MarkCurrentProjectDirty();
  WriteReportFile(app, finished);
  // Comes last because the message depends on both `stored` and the file's state.
  TellTheConsole(finished);
  app.ui.changed.finishedReport = true;
}

}  // namespace

void FollowShowReport(AppState& app, const ShowChanges& changes) {
  ShowRecorder& recorder = app.show.recorder;
  // Begun before the notes are recorded, so the batch that starts a show is itself part of its
  // report.
  if (Holds(changes, ShowChangeKind::ShowStarted)) {
    const ScopedProjectView view(app.project.reading);
    BeginReport(recorder, app.show.setlist, view.Regions(), app.show.clock.startMs,
                app.show.clock.durationSeconds);
  }
  if (!recorder.recording) return;
  // A show that has just ended is no longer LIVE either; its ShowEnded note is what tells it from
  // an abandoned one and lets the report be finished below.
  if (app.show.clock.status != ShowStatus::LIVE && !Holds(changes, ShowChangeKind::ShowEnded)) {
    recorder = ShowRecorder{};  // reset, or left for another project: no show to report
    return;
  }
  if (RecordShowChanges(recorder, changes, platform::WallMs())) KeepFinishedReport(app, recorder.report);
}
