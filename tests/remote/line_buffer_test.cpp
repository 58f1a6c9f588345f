/*
 * Feeds SplitLines a byte stream in chunks cut at awkward places, then checks the finished lines
 * and the unfinished rest.
 */
#include "remote/line_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct SplitCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::string> lines;
  std::string pending;
};

TEST(SplitLines, CutsLinesWhereverTheChunksEnd) {
  // A line ends at the line feed, and one carriage return before it is dropped, so "W\r\r\n" keeps
  // one. Lines left empty by this are not reported. The s suffix keeps NUL bytes in the literals;
  // the second line of the last case joins a NUL from each chunk.
  const SplitCase cases[] = {
      {"nothing complete yet", {"{\"cmd\":"}, {}, "{\"cmd\":"},
      {"two lines and a start", {"A\nB\nC"}, {"A", "B"}, "C"},
      {"a line over three chunks", {"SP", "LI", "T\nnext"}, {"SPLIT"}, "next"},
      {"carriage return and line feed in different chunks", {"X\r", "\n"}, {"X"}, ""},
      {"line feed first in a chunk", {"Y", "\nZ"}, {"Y"}, "Z"},
      {"empty lines and lone carriage returns", {"\n\r\n", "\r", "\n"}, {}, ""},
      {"two carriage returns keep one", {"W\r\r\n"}, {"W\r"}, ""},
      {"NUL bytes are ordinary bytes", {"a\0b\n\0"s, "\0\n"s}, {"a\0b"s, "\0\0"s}, ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This must outlive the chunk loop: "SP" and "LI" wait here until "T\n" completes "SPLIT".
    std::string pending;
    std::vector<std::string> lines;
    for (const std::string& chunk : c.chunks) SplitLines(pending, chunk.data(), chunk.size(), lines);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(pending, c.pending);
  }
}

}  // namespace
