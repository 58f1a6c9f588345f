/*
 * Runs the four field readers over tables of raw command lines and pins down what they accept. The
 * readers look for a quoted name in the text and need no well-formed JSON, so broken lines are
 * ordinary input here. A missing or unreadable value comes back as an empty optional, not as a
 * default, and a failing row prints its line.
 */
#include "remote/command_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

const int kIntMax = std::numeric_limits<int>::max();
const int kIntMin = std::numeric_limits<int>::min();

struct IntCase {
  const char* line;
  std::optional<int> value;
};

// The first field of that name wins, and the number is read after the next colon, wherever that
// is: the row with "other" yields 9. Reading stops at the first character that cannot continue an
// integer, so 3.9 gives 3 without rounding.
TEST(ReadIntField, ReadsLikeStrtolAndSaturatesTo32Bits) {
  const IntCase cases[] = {
      {"{\"cmd\":\"SETUP_REMOVE\",\"index\":2}", 2},
      {"{\"index\": 2}", 2},
      {"{\"index\":\t\n 7,\"cmd\":\"X\"}", 7},
      {"{\"index\":-5}", -5},
      {"{\"index\":+5}", 5},
      {"{\"index\":2.7}", 2},
      {"{\"index\":3.9}", 3},
      {"{\"index\":\"2\"}", std::nullopt},
      {"{\"index\":- 5}", std::nullopt},
      {"{\"index\":-}", std::nullopt},
      {"{\"index\":}", std::nullopt},
      {"{\"index\"}", std::nullopt},
      {"{\"Index\":2}", std::nullopt},
      {"{index:2}", std::nullopt},
      {"{\"cmd\":\"X\"}", std::nullopt},
      {"{\"index\":1,\"index\":2}", 1},
      {"{\"index\" ,\"other\":9}", 9},
      {"{\"index\":2147483647}", kIntMax},
      {"{\"index\":2147483648}", kIntMax},
      {"{\"index\":99999999999999999999999}", kIntMax},
      {"{\"index\":-2147483648}", kIntMin},
      {"{\"index\":-2147483649}", kIntMin},
      {"{\"index\":-99999999999999999999999}", kIntMin},
      {"{\"index\":0000000000000000000000042}", 42},
  };
  for (const IntCase& c : cases) EXPECT_EQ(ReadIntField(c.line, "index"), c.value) << c.line;
}

struct NumberCase {
  const char* line;
  std::optional<double> value;
};

// The longest valid start counts: 1e gives 1 because its exponent has no digits, and 0,8 gives 0
// because the comma ends the number. Overflow gives infinity, so a caller that needs a finite
// value has to check the range.
TEST(ReadNumberField, ReadsDecimalAndExponentNotationWhateverTheLocale) {
  const double inf = std::numeric_limits<double>::infinity();
  const NumberCase cases[] = {
      {"{\"cmd\":\"PRACTISE_RATE\",\"rate\":0.8}", 0.8},
      {"{\"rate\": 1.25}", 1.25},
      {"{\"rate\":-0.5}", -0.5},
      {"{\"rate\":+2}", 2.0},
      {"{\"rate\":.5}", 0.5},
      {"{\"rate\":5.}", 5.0},
      {"{\"rate\":1e3}", 1000.0},
      {"{\"rate\":-2.5E-1}", -0.25},
      {"{\"rate\":1e}", 1.0},
      {"{\"rate\":1e999}", inf},
      {"{\"rate\":-1e999}", -inf},
      {"{\"rate\":1e-999}", 0.0},
      {"{\"rate\":0,8}", 0.0},
      {"{\"rate\":\"0.8\"}", std::nullopt},
      {"{\"rate\":+-1}", std::nullopt},
      {"{\"rate\":abc}", std::nullopt},
      {"{\"rate\":}", std::nullopt},
      {"{\"cmd\":\"X\"}", std::nullopt},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(ReadNumberField(c.line, "rate"), c.value) << c.line;
}

struct BoolCase {
  const char* line;
  std::optional<bool> value;
};

// The word must end within eight characters after the colon: four spaces plus true make 8 and are
// found, five make 9 and are not. The longer false leaves room for three spaces.
TEST(ReadBoolField, FindsTrueOrFalseNearTheStartOfTheValue) {
  const BoolCase cases[] = {
      {"{\"enabled\":true}", true},         {"{\"enabled\":false}", false},
      {"{\"enabled\": true}", true},        {"{\"enabled\":\"true\"}", true},
      {"{\"enabled\":\"false\"}", false},   {"{\"enabled\":true", true},
      {"{\"enabled\":    true}", true},     {"{\"enabled\":     true}", std::nullopt},
      {"{\"enabled\":   false}", false},    {"{\"enabled\":    false}", std::nullopt},
      {"{\"enabled\":tru", std::nullopt},   {"{\"enabled\":fals}", std::nullopt},
      {"{\"enabled\":TRUE}", std::nullopt}, {"{\"enabled\":1}", std::nullopt},
      {"{\"cmd\":\"X\"}", std::nullopt},
  };
  for (const BoolCase& c : cases) EXPECT_EQ(ReadBoolField(c.line, "enabled"), c.value) << c.line;
}

struct StringCase {
  const char* line;
  std::optional<std::string> value;
};

// A backslash does not escape a quote: the value A\"B ends at that quote and keeps the backslash.
// An empty value counts as found, unlike a missing one.
TEST(ReadStringField, TakesTheTextBetweenTheNextTwoQuotesUnchanged) {
  const StringCase cases[] = {
      {"{\"cmd\":\"LIVE_STOP\"}", std::string("LIVE_STOP")},
      {"{\"cmd\": \"SETUP_REMOVE\",\"index\":2}", std::string("SETUP_REMOVE")},
      {"{\"cmd\":\"\"}", std::string()},
      {"{\"cmd\":\"A\\\"B\"}", std::string("A\\")},
      {"{\"cmd\":\"open", std::nullopt},
      {"{\"cmd\":5}", std::nullopt},
      {"{\"CMD\":\"PING\"}", std::nullopt},
      {"PING", std::nullopt},
  };
  for (const StringCase& c : cases) EXPECT_EQ(ReadStringField(c.line, "cmd"), c.value) << c.line;
}

}  // namespace
