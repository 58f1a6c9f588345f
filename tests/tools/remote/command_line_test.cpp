// The lines gigbolt-remote sends, and that the module's own field readers read them back as meant.
#include "tools/remote/command_line.h"

#include <gtest/gtest.h>

#include "remote/command_fields.h"

namespace remote_tool {
namespace {

// An empty line marks a case that must be refused; then only error is compared, as a substring, so
// a row can pin the whole message or just the part that matters.
struct WordsCase {
  std::vector<std::string> words;
  std::string line;   // expected line, empty when refused
  std::string error;  // a piece of the expected message when refused
};

TEST(CommandLineFromWords, TypesEachArgumentAsTheCommandReadsIt) {
  // Accepted numbers appear in the line as they were typed: rate=1 gives 1, not 1.0. Two refusals
  // are about range and not spelling: 99999999999 is all digits but exceeds a 32-bit int, and
  // 1e999 is well-formed JSON but exceeds the largest double, about 1.8e308. Names and the words
  // true and false are matched with their case, so live_stop and TRUE are refused.
  const WordsCase cases[] = {
      {{"LIVE_STOP"}, "{\"cmd\":\"LIVE_STOP\"}", ""},
      {{"LIVE_SELECT", "index=2"}, "{\"cmd\":\"LIVE_SELECT\",\"index\":2}", ""},
      {{"LIVE_SELECT", "index=-1"}, "{\"cmd\":\"LIVE_SELECT\",\"index\":-1}", ""},
      {{"PRACTISE_RATE", "rate=0.8"}, "{\"cmd\":\"PRACTISE_RATE\",\"rate\":0.8}", ""},
      {{"PRACTISE_RATE", "rate=1"}, "{\"cmd\":\"PRACTISE_RATE\",\"rate\":1}", ""},
      {{"OPTIONS_LIVE_MARKERS", "enabled=false"}, "{\"cmd\":\"OPTIONS_LIVE_MARKERS\",\"enabled\":false}", ""},
      // Arguments go out in the command's own order, whatever order they were typed in.
      {{"SETUP_AUTOSTART_TIME", "minute=5", "hour=20"},
       "{\"cmd\":\"SETUP_AUTOSTART_TIME\",\"hour\":20,\"minute\":5}",
       ""},
      {{"PROJECT_TRACK_SOLO", "trackIndex=3", "soloed=true"},
       "{\"cmd\":\"PROJECT_TRACK_SOLO\",\"trackIndex\":3,\"soloed\":true}",
       ""},
      {{}, "", "no command"},
      {{"live_stop"}, "", "unknown command 'live_stop'"},
      {{"LIVE_STOP", "index=1"}, "", "LIVE_STOP takes no arguments"},
      {{"LIVE_SELECT"}, "", "LIVE_SELECT needs index=integer"},
      {{"LIVE_SELECT", "idx=1"}, "", "unknown argument 'idx': LIVE_SELECT takes index=integer"},
      {{"LIVE_SELECT", "index"}, "", "'index' is not key=value"},
      {{"LIVE_SELECT", "=1"}, "", "'=1' is not key=value"},
      {{"LIVE_SELECT", "index=1", "index=2"}, "", "index is given twice"},
      {{"LIVE_SELECT", "index=two"}, "", "index must be an integer, not 'two'"},
      {{"LIVE_SELECT", "index=2.5"}, "", "must be an integer"},
      {{"LIVE_SELECT", "index=+2"}, "", "must be an integer"},
      {{"LIVE_SELECT", "index=99999999999"}, "", "must be an integer"},
      {{"LIVE_SELECT", "index="}, "", "must be an integer"},
      {{"PRACTISE_RATE", "rate=.8"}, "", "rate must be a number"},
      {{"PRACTISE_RATE", "rate=nan"}, "", "rate must be a number"},
      {{"PRACTISE_RATE", "rate=1e999"}, "", "rate must be a number"},
      {{"PRACTISE_LOOP", "enabled=yes"}, "", "enabled must be true or false"},
      {{"PRACTISE_LOOP", "enabled=TRUE"}, "", "enabled must be true or false"},
      {{"SETUP_AUTOSTART_TIME", "hour=20"}, "", "SETUP_AUTOSTART_TIME needs minute=integer"},
  };
  for (const WordsCase& c : cases) {
    std::string line;
    std::string error;
    const bool ok = CommandLineFromWords(c.words, &line, &error);
    // Labels a failure with the command and its first argument, enough to find the row; the row
    // without words has no c.words[0] to read and shows as "(none)".
    const std::string what =
        c.words.empty() ? "(none)" : c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : "");
    if (c.line.empty()) {
      EXPECT_FALSE(ok) << what;
      // The full message is printed on a mismatch, since find alone would only tell that the piece
      // is absent.
      EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
    } else {
      EXPECT_TRUE(ok) << what << ": " << error;
      EXPECT_EQ(line, c.line) << what;
    }
  }
}

// A round trip: the tool writes the line and the module's readers take it apart, so a change of
// format on one side alone fails here.
TEST(CommandLineFromWords, TheModuleReadsTheArgumentsBack) {
  std::string line;
  std::string error;
  // ASSERT stops the test when no line was built; the reads below would otherwise look at an empty
  // line or at the one from the previous step.
  ASSERT_TRUE(CommandLineFromWords({"PROJECT_TRACK_MUTE", "muted=true", "trackIndex=12"}, &line, &error));
  EXPECT_EQ(ReadStringField(line, "cmd"), "PROJECT_TRACK_MUTE");
  EXPECT_EQ(ReadIntField(line, "trackIndex"), 12);
  EXPECT_EQ(ReadBoolField(line, "muted"), true);
  ASSERT_TRUE(CommandLineFromWords({"PRACTISE_RATE", "rate=0.85"}, &line, &error));
  // A missing rate becomes 0.0, which differs from 0.85, so it fails as a plain mismatch.
  EXPECT_DOUBLE_EQ(ReadNumberField(line, "rate").value_or(0.0), 0.85);
  ASSERT_TRUE(CommandLineFromWords({"SETUP_AUTOSTART_SHOW", "enabled=false"}, &line, &error));
  EXPECT_EQ(ReadBoolField(line, "enabled"), false);
}

// The whole text must be one number: "1 " fails for its trailing blank. A minus is allowed but no
// plus, a leading zero must stand alone ("-0" passes, "01" does not), and a point or an exponent
// needs digits after it.
TEST(IsJsonNumber, FollowsTheJsonGrammar) {
  const std::pair<const char*, bool> cases[] = {
      {"0", true},   {"-0", true},   {"12", true},   {"0.5", true}, {"-3.25e-2", true}, {"1E6", true},
      {"", false},   {"-", false},   {"01", false},  {"+1", false}, {".5", false},      {"5.", false},
      {"1e", false}, {"1e+", false}, {"0x1", false}, {"1 ", false}, {"nan", false},     {"Infinity", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsJsonNumber(c.first), c.second) << c.first;
}

}  // namespace
}  // namespace remote_tool
