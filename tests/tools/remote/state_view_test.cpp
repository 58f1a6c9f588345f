// What `watch` makes of a state line.
#include "tools/remote/state_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace remote_tool {
namespace {

// Builds a whole state message around a fixed four-entry setlist and overwrites just the three
// fields the tests vary. Entry 1 is a pause, so a list index and a count of songs are not the same
// thing here.
nlohmann::json State(const std::string& status, bool playing, int current) {
  nlohmann::json state = nlohmann::json::parse(R"({
    "type":"STATE","projectName":"Club night","showStatus":"PREPARED","playing":false,"currentIndex":0,
    "currentMarkerName":"Verse","showElapsed":62.9,"showRemaining":2637.1,"hasDelay":false,"delaySeconds":0.0,
    "setlist":[
      {"index":0,"name":"Opener","pause":false,"played":true},
      {"index":1,"name":"PAUSE","pause":true},
      {"index":2,"name":"Ballad","pause":false},
      {"index":3,"name":"Closer","pause":false}]})");
  state["showStatus"] = status;
  state["playing"] = playing;
  state["currentIndex"] = current;
  return state;
}

// The playing flag tells PLAYING from STOPPED while the status is LIVE. A status the view does not
// know reads as SHOW READY, even when the message says that something plays.
TEST(StateView, SaysWhatTheWindowSaysOfTheShow) {
  const struct {
    const char* status;
    bool playing;
    const char* text;
  } cases[] = {
      {"PREPARED", false, "SHOW READY"},    {"LIVE", true, "PLAYING"},         {"LIVE", false, "STOPPED"},
      {"FINISHED", false, "SHOW FINISHED"}, {"SOMETHING", true, "SHOW READY"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadStateView(State(c.status, c.playing, 0)).status, c.text) << c.status;
}

// The next song is the first entry after the current one that is no pause: from index 0 the pause
// at 1 is skipped, Ballad at 2 is named and the pause is flagged. Standing on the pause itself,
// the flag stays off. Index 4, one past the end, and -1 both give dashes.
TEST(StateView, NamesTheCurrentAndTheNextSong) {
  const struct {
    int current;
    const char* now;
    const char* next;
    bool pauseBeforeNext;
  } cases[] = {
      {0, "Opener", "Ballad", true}, {1, "PAUSE", "Ballad", false}, {2, "Ballad", "Closer", false},
      {3, "Closer", "-", false},     {4, "-", "-", false},          {-1, "-", "-", false},
  };
  for (const auto& c : cases) {
    const StateView view = ReadStateView(State("LIVE", true, c.current));
    EXPECT_EQ(view.current, c.now) << c.current;
    EXPECT_EQ(view.next, c.next) << c.current;
    EXPECT_EQ(view.pauseBeforeNext, c.pauseBeforeNext) << c.current;
  }
}

TEST(StateView, RendersOneLineForPipesAndABlockForTerminals) {
  nlohmann::json state = State("LIVE", true, 0);
  state["hasDelay"] = true;
  state["delaySeconds"] = 125.0;
  const StateView view = ReadStateView(state);
  // The 4 in "1/4" counts setlist entries, the pause included. Times drop their fraction: 62.9
  // seconds show as 00:01:02, and 2637.1 as 00:43:57.
  EXPECT_EQ(RenderViewLine(view),
            "PLAYING | song 1/4 Opener - Verse | clock 00:01:02 | remaining 00:43:57 | delay 00:02:05 | "
            "next Ballad (after a pause)");
  EXPECT_EQ(
      RenderViewBlock(view, "127.0.0.1:4000"),
      "Gigbolt  Club night  (127.0.0.1:4000)\n\n  PLAYING\n\n  NOW   1/4  Opener\n        section: Verse\n"
      "  NEXT  Ballad  (after a pause)\n\n  show clock 00:01:02   remaining 00:43:57   DELAY 00:02:05\n");
}

// Each text is valid JSON of the wrong shape, so parsing succeeds and the reader itself must fall
// back to defaults. The elapsed time of -5 shows as zero, while the remaining time of 1e300 only
// has to render to something.
TEST(StateView, ReadsAnythingWithoutTrustingIt) {
  const char* cases[] = {
      "{}",
      "[]",
      R"({"type":"STATE","setlist":{"0":1},"currentIndex":"0","showElapsed":"a lot"})",
      R"({"type":"STATE","setlist":[1,"x",null],"currentIndex":1,"playing":1,"showStatus":4})",
      R"({"type":"STATE","setlist":[{"name":7}],"currentIndex":0,"showElapsed":-5,"showRemaining":1e300})",
  };
  for (const char* text : cases) {
    const StateView view = ReadStateView(nlohmann::json::parse(text));
    EXPECT_EQ(view.status, "SHOW READY") << text;
    EXPECT_EQ(view.clock, "00:00:00") << text;
    EXPECT_FALSE(RenderViewLine(view).empty());
  }
  // Index 1 lies within the list but holds a string, not an object, so there is no current name.
  // The null after it is no candidate for the next song.
  const StateView odd = ReadStateView(nlohmann::json::parse(R"({"setlist":[1,"x",null],"currentIndex":1})"));
  EXPECT_EQ(odd.current, "-");
  EXPECT_EQ(odd.next, "-");
}

TEST(StateView, KeepsTerminalControlsOutOfNames) {
  nlohmann::json state = State("LIVE", true, 0);
  // The literal is split after \x9B because a hex escape swallows every hex digit that follows,
  // and the 2 would become part of it. The two bytes C2 9B are one control character and turn into
  // one question mark, while the two bytes of the accented letter stay.
  state["setlist"][0]["name"] =
      "Red\x1b]0;owned\x07 Song \xC2\x9B"
      "2J\xC3\xA9";
  state["currentMarkerName"] = "Line\nfeed";
  const StateView view = ReadStateView(state);
  EXPECT_EQ(view.current, "Red?]0;owned? Song ?2J\xC3\xA9");
  EXPECT_EQ(view.section, "Line?feed");
}

// The compact messages build the same view as the state line: lists by name, fields by dotted path,
// and nothing is whole before the first NOW.
TEST(StateView, CompactMessagesMakeTheStateTheViewReads) {
  nlohmann::json state = nlohmann::json::object();
  const struct {
    const char* message;
    bool now;
  } messages[] = {
      {R"({"type":"LIST","name":"setlist","version":1,"items":[{"name":"Opener","pause":false},{"name":"Closer","pause":false}]})",
       false},
      {R"({"type":"LIST","name":"markers","version":1,"items":[{"name":"Verse"}]})", false},
      {R"({"type":"LIST","name":"setlist","version":2})", false},  // no items: ignored
      {R"({"type":"STATE","showStatus":"FINISHED"})", false},
      {R"(["not","an","object"])", false},
      {R"({"type":"NOW","projectName":"Club night","showStatus":"LIVE","playing":true,"currentIndex":0,"showElapsed":61,"practise.rate":0.8})",
       true},
      {R"({"type":"NOW"})", true},
  };
  // All messages go into the same object in this order, so the checks below see their sum. The
  // setlist message without items must leave the first list in place, and the bare NOW must keep
  // the fields of the one before it.
  for (const auto& m : messages)
    EXPECT_EQ(TakeCompactMessage(state, nlohmann::json::parse(m.message)), m.now) << m.message;
  // The dotted key became a nested field, next to the marker list in the same practise object:
  // neither may overwrite the other.
  EXPECT_EQ(state["practise"]["rate"], 0.8);
  EXPECT_EQ(state["practise"]["markers"][0]["name"], "Verse");
  const StateView view = ReadStateView(state);
  // The remaining time was never sent and reads as zero. Section and delay are absent as well, and
  // the line leaves their parts out.
  EXPECT_EQ(RenderViewLine(view),
            "PLAYING | song 1/2 Opener | clock 00:01:01 | remaining 00:00:00 | next Closer");
  EXPECT_EQ(CompactStateRequest(), R"({"cmd":"COMPACT_STATE"})");
}

}  // namespace
}  // namespace remote_tool
