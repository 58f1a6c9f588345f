#include "show/report_store.h"

#include <string>

#include "platform/product_names.h"
#include "project/ext_state.h"

namespace {

constexpr const char* kSection = GIGBOLT_NAME;
// A report line is about a hundred bytes per setlist entry; this holds the longest setlist many
// times over.
constexpr int kReportBufferSize = 1 << 20;

std::string KeyOf(int slot) { return "ShowReport" + std::to_string(slot); }

bool ReadSlot(int slot, std::string& text) {
  std::string buffer(static_cast<std::size_t>(kReportBufferSize), '\0');
  if (!ReadProjectExtState(kSection, KeyOf(slot).c_str(), &buffer[0], kReportBufferSize)) return false;
  text.assign(buffer.c_str());
  return true;
}

}  // namespace

bool StoreShowReport(const ShowReport& report) {
  // Moved down one slot each, oldest first, so that nothing is overwritten before it has moved.
  for (int slot = kKeptShowReports - 1; slot >= 1; --slot) {
    std::string text;
    if (!ReadSlot(slot, text)) text.clear();  // an empty value removes the key
    WriteProjectExtState(kSection, KeyOf(slot + 1).c_str(), text.c_str());
  }
  const std::string line = EncodeReport(report);
  WriteProjectExtState(kSection, KeyOf(1).c_str(), line.c_str());
  std::string stored;
  return ReadSlot(1, stored) && stored == line;
}

std::vector<ShowReport> LoadShowReports() {
  std::vector<ShowReport> reports;
  for (int slot = 1; slot <= kKeptShowReports; ++slot) {
    std::string text;
    ShowReport report;
    if (ReadSlot(slot, text) && DecodeReport(text, report)) reports.push_back(std::move(report));
  }
  return reports;
}
