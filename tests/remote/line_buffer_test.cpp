/*
 * Feeds SplitLines tables of byte chunks, cut at awkward places, and checks the three things it
 * yields: the complete lines, the number of empty lines dropped, and the unfinished rest that goes
 * back in with the next chunk.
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
  std::size_t empty = 0;  // empty lines dropped: they still count against a flood
};

TEST(SplitLines, CutsLinesWhereverTheChunksEnd) {
  const SplitCase cases[] = {
      {"nothing complete yet", {"{\"cmd\":"}, {}, "{\"cmd\":", 0},
      {"two lines and a start", {"A\nB\nC"}, {"A", "B"}, "C"},
      {"a line over three chunks", {"SP", "LI", "T\nnext"}, {"SPLIT"}, "next"},
      {"carriage return and line feed in different chunks", {"X\r", "\n"}, {"X"}, ""},
      {"line feed first in a chunk", {"Y", "\nZ"}, {"Y"}, "Z"},
      {"empty lines and lone carriage returns", {"\n\r\n", "\r", "\n"}, {}, "", 3},
      {"two carriage returns keep one", {"W\r\r\n"}, {"W\r"}, "", 0},
      {"NUL bytes are ordinary bytes", {"a\0b\n\0"s, "\0\n"s}, {"a\0b"s, "\0\0"s}, ""},
      {"empty lines between lines, split anywhere", {"A\n\n", "\nB\r", "\n\r\n"}, {"A", "B"}, "", 3},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string pending;
    std::vector<std::string> lines;
    std::size_t empty = 0;
    // pending and lines live on between calls, so a line may span chunks; the empty count is per
    // call and has to be summed. "\n\r\n", "\r", "\n" give 2 + 0 + 1 = 3.
    for (const std::string& chunk : c.chunks) empty += SplitLines(pending, chunk.data(), chunk.size(), lines);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(empty, c.empty);
    EXPECT_EQ(pending, c.pending);
  }
}

}  // namespace
