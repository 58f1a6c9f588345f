/*
 * Checks the conversions that keep text valid UTF-8. One replaces bytes that do not belong to a
 * well-formed sequence, and the other converts text from the system's ANSI code page. IsValidUtf8
 * serves as the cross-check for both.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The UTF-8 form of U+FFFD, three bytes long, so a replaced text grows.
const std::string kReplacement = "\xEF\xBF\xBD";

struct Utf8Case {
  std::string text;
  std::string replaced;
};

// Replacement goes byte by byte: the two bytes of a cut-off E2 82 give two marks, not one for the
// sequence.
TEST(ReplaceInvalidUtf8, KeepsWellFormedSequencesAndReplacesEachOtherByte) {
  const Utf8Case cases[] = {
      {"ascii", "ascii"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8"},
      {"caf\xE9", "caf" + kReplacement},
      {"a\xFF"
       "b",
       "a" + kReplacement + "b"},
      {"\xC3", kReplacement},                                        // cut short at the end
      {"\xE2\x82", kReplacement + kReplacement},                     // cut short
      {"\xC0\xAF", kReplacement + kReplacement},                     // overlong
      {"\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},  // overlong
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // surrogate
      {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
      {"\x80"
       "x",
       kReplacement + "x"},  // stray continuation byte
      {"\xC3(", kReplacement + "("},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(platform::ReplaceInvalidUtf8(c.text), c.replaced) << c.text;
    // Ties the two functions together: a text is valid exactly when replacing leaves it unchanged.
    EXPECT_EQ(platform::IsValidUtf8(c.text), c.text == c.replaced) << c.text;
  }
}

TEST(AnsiToUtf8, AlwaysGivesUtf8AndKeepsAscii) {
  // Covers the whole upper half of the byte range, since the code page in use varies between
  // systems.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string text = "A" + std::string(1, static_cast<char>(byte)) + "z";
    const std::string converted = platform::AnsiToUtf8(text);
    EXPECT_TRUE(platform::IsValidUtf8(converted)) << byte;
    EXPECT_EQ(converted.front(), 'A');
    EXPECT_EQ(converted.back(), 'z');
    // More than the two ASCII letters must remain, so a byte that cannot be mapped may not be
    // dropped silently.
    EXPECT_GT(converted.size(), 2u);
  }
}

}  // namespace
