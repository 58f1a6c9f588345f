/*
 * Flattens the ready lines and the finished summary into joined text, starting from an emptied
 * result so that nothing of an earlier call survives.
 */
#include "remote/page_bookends.h"

#include <string>

#include "app/interface_state.h"
#include "ui/show_bookend_texts.h"

void GatherBookends(const InterfaceState& ui, ShowStatus status, StateBookends& bookends) {
  bookends = StateBookends{};
  if (status == ShowStatus::PREPARED) {
    bookends.readyRead = ui.ready.read;
    bookends.readyHeadline = ReadyHeadline(ui.ready.lines);
    for (const ReadyLine& line : ui.ready.lines) {
      // The text decides the separators of both strings: three lines with non-empty texts and
      // fixes 0, 2 and 1 give "0,2,1".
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
    bookends.reportFile = ReportFileName(ui.finished);
    bookends.reportCsv = ui.finished.csv;
  }
}
