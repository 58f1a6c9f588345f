/*
 * Compares JSON text and number helpers with known answers. Text results are checked against
 * literals, or against a conversion followed by hand-written escapes. Numbers are checked first
 * against a few literals, then against std::to_chars over chosen edge values and a long
 * pseudo-random run. The tests share no state, so they can run in any order.
 */
#include "remote/json_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/text.h"

namespace {

struct EscapeCase {
  std::string text;
  std::string escaped;
};

TEST(EscapeJson, EscapesTheFiveAndOtherControlCharactersAndKeepsUtf8) {
  const EscapeCase cases[] = {
      {"plain text 123", "plain text 123"},
      {"a\tb", "a\\tb"},
      {"line\nfeed", "line\\nfeed"},
      {"cr\r", "cr\\r"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\set", "C:\\\\set"},
      {std::string("nul\0end", 7), "nul\\u0000end"},
      {"\x01\x08\x0b\x0c\x1f", "\\u0001\\u0008\\u000b\\u000c\\u001f"},
      {"del\x7f stays", "del\x7f stays"},
      {"Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB8",
       "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB8"},
      {"", ""},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(EscapeJson(c.text), c.escaped) << c.text;
}

TEST(EscapeJson, ConvertsATextThatIsNotUtf8BeforeEscaping) {
  // Each sample breaks UTF-8 differently: lead bytes without their continuation, bytes that can't
  // occur at all, an encoded surrogate (ED A0 80) and an overlong slash (C0 AF).
  for (const std::string& name : {std::string("Caf\xE9"), std::string("\xC3"), std::string("a\xFF\xFE"),
                                  std::string("\xED\xA0\x80 surrogate"), std::string("\xC0\xAF overlong")}) {
    // The added tab and quotes show that escaping still happens to a text that had to be
    // converted.
    const std::string escaped = EscapeJson(name + "\t\"x\"");
    EXPECT_TRUE(platform::IsValidUtf8(escaped)) << name;
    EXPECT_EQ(escaped, platform::AnsiToUtf8(name) + "\\t\\\"x\\\"") << name;
  }
}

TEST(JsonQuote, WrapsTheEscapedText) {
  EXPECT_EQ(JsonQuote(""), "\"\"");
  EXPECT_EQ(JsonQuote("a\"b\n"), "\"a\\\"b\\n\"");
}

struct NumberCase {
  double value;
  const char* text;
};

TEST(FormatJsonNumber, WritesFourDecimalsWithoutExponent) {
  const double inf = std::numeric_limits<double>::infinity();
  // 2.718281828 rounds up to 2.7183, while 0.00004 is under half of the last decimal and becomes
  // zero. JSON has no NaN or infinity, so these are written as 0.0000 to keep the message
  // parsable.
  const NumberCase cases[] = {
      {2700.0, "2700.0000"},
      {0.5, "0.5000"},
      {0.0, "0.0000"},
      {-12.25, "-12.2500"},
      {2.718281828, "2.7183"},
      {0.00004, "0.0000"},
      {1e20, "100000000000000000000.0000"},
      {std::nan(""), "0.0000"},
      {inf, "0.0000"},
      {-inf, "0.0000"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(FormatJsonNumber(c.value), c.text) << c.text;
}

// Most numbers are written without the library's general conversion; the text must be the same as
// the library's fixed form with four decimals, ties to even included.
std::string LibraryFixed4(double value) {
  // The longest finite double has 309 digits before the point; with sign, point and four decimals
  // that is 315 characters. to_chars writes no terminator, so the string is built up to r.ptr.
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  return std::string(buffer, r.ptr);
}

TEST(FormatJsonNumber, WritesEveryFiniteValueAsTheLibrarysFixedFormDoes) {
  // 0.03125 is stored exactly, so it is a true tie and goes to the even 0.0312; 0.00005 is not, so
  // its stored value decides. Near 1e14 doubles lie 1/64 apart, so 99999999999999.9999 is already
  // 1e14 when stored. Negative zero must keep its sign.
  const double cases[] = {0.0,
                          -0.0,
                          0.00005,
                          -0.00005,
                          0.00015,
                          0.00025,
                          0.03125,
                          -0.03125,
                          1.00005,
                          2.5e-5,
                          4.9999e-5,
                          0.3,
                          1.0 / 3.0,
                          299.99995,
                          299.99985,
                          12345.67895,
                          99999999999999.99,
                          99999999999999.9999,
                          1e14,
                          -1e14,
                          1e14 + 1.0,
                          123456789.00005,
                          4.9406564584124654e-324,
                          2.2250738585072014e-308,
                          1e300};
  for (const double value : cases) EXPECT_EQ(FormatJsonNumber(value), LibraryFixed4(value)) << value;

  // The fixed seed makes a failure repeatable.
  std::mt19937_64 random(2025);
  for (int i = 0; i < 200000; ++i) {
    // Any bit pattern, values spread over the magnitudes seconds take, and ties of the fourth decimal.
    const std::uint64_t bits = random();
    double anyValue = 0.0;
    std::memcpy(&anyValue, &bits, sizeof anyValue);
    // The shift leaves 53 bits, which a double holds exactly; the exponent runs from -90 to 9, so
    // the values stay below 2^62.
    const double spread =
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 100) - 90);
    // A draw of 3124 gives 0.31245, halfway between two fourth decimals as far as a double can
    // hold it. The neighbours one step to each side must round by their own stored value.
    const double tie = (static_cast<double>(random() % 2000000000) + 0.5) / 10000.0;
    for (const double value :
         {anyValue, spread, -spread, tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
      // Random bits can form NaN or infinity, which to_chars writes as words, so the two forms
      // agree for finite values only.
      if (!std::isfinite(value)) continue;
      ASSERT_EQ(FormatJsonNumber(value), LibraryFixed4(value)) << value;
    }
  }
}

}  // namespace
