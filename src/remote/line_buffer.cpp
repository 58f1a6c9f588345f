#include "remote/line_buffer.h"

std::size_t SplitLines(std::string& pending, const char* bytes, std::size_t size,
                       std::vector<std::string>& lines) {
  // Only the new bytes can hold a line feed, so a long run without one is searched once.
  std::size_t searchFrom = pending.size();
  pending.append(bytes, size);
  std::size_t lineStart = 0;
  std::size_t empty = 0;
  for (;;) {
    const std::size_t lineFeed = pending.find('\n', searchFrom);
    if (lineFeed == std::string::npos) break;
    std::size_t lineEnd = lineFeed;
    if (lineEnd > lineStart && pending[lineEnd - 1] == '\r') --lineEnd;
    if (lineEnd > lineStart) {
      lines.emplace_back(pending, lineStart, lineEnd - lineStart);
    } else {
      ++empty;
    }
    lineStart = lineFeed + 1;
    searchFrom = lineStart;
  }
  pending.erase(0, lineStart);
  return empty;
}
