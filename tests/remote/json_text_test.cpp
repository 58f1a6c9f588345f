#include "remote/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
  for (const std::string& name : {std::string("Caf\xE9"), std::string("\xC3"), std::string("a\xFF\xFE"),
                                  std::string("\xED\xA0\x80 surrogate"), std::string("\xC0\xAF overlong")}) {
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

}  // namespace
