#include "remote/page_bookends.h"

#include <cstddef>
#include <string>

#include "app/interface_state.h"
#include "ui/show_bookend_texts.h"

namespace {

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void GatherBookends(ShowStatus status, StateBookends& bookends) {
  bookends = StateBookends{};
  const InterfaceState& ui = TheInterface();
  if (status == ShowStatus::PREPARED) {
    bookends.readyRead = ui.ready.read;
    bookends.readyHeadline = ReadyHeadline(ui.ready.lines);
    for (const ReadyLine& line : ui.ready.lines) {
      if (!bookends.readyLines.empty()) {
        bookends.readyLines += '\n';
        bookends.readyFixes += ',';
      }
      bookends.readyLines += ReadyLineText(line);
      bookends.readyFixes += std::to_string(static_cast<int>(line.fix));
    }
  }
  if (status == ShowStatus::FINISHED && ui.finished.present) {
    for (const std::string& line : FinishedSummaryLines(ui.finished)) {
      if (!bookends.reportSummary.empty()) bookends.reportSummary += '\n';
      bookends.reportSummary += line;
    }
    std::string name = FileName(ui.finished.filePath);
    if (ui.finished.file != ReportFileState::Written || name.empty()) name = "show-report.csv";
    bookends.reportFile = name;
    bookends.reportCsv = ui.finished.csv;
  }
}
