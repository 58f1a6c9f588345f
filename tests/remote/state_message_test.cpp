// The state line the phones read: every key in its place, values encoded as the app expects, always
// valid JSON, and the same text for the same state.
#include "remote/state_message.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "project/project_memory.h"
#include "remote/server.h"
#include "remote/socket_peer.h"
#include "remote/strict_json.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "show/snapshot.h"
#include "support/app_access.h"
#include "support/host_fixture.h"

namespace {

using strict_json::Value;

// Compared as a whole with the keys of the parsed line, so order counts as much as presence.
// "notice" is left out because the line carries it only while a notice is set. A key added to the
// message needs its place here and in the golden text below.
const std::vector<std::string> kTopLevelKeys = {"type",
                                                "protocol",
                                                "instanceId",
                                                "projectName",
                                                "page",
                                                "showStatus",
                                                "playing",
                                                "position",
                                                "currentIndex",
                                                "showMarkerNamesInLiveMode",
                                                "showTimeSignatureAndBpm",
                                                "currentMarkerName",
                                                "selectedIndex",
                                                "showElapsed",
                                                "showRemaining",
                                                "playbackRemaining",
                                                "hasDelay",
                                                "delaySeconds",
                                                "liveTransport",
                                                "timeSignature",
                                                "bpm",
                                                "playbackRate",
                                                "repeat",
                                                "autoStartShow",
                                                "autoStartHour",
                                                "autoStartMinute",
                                                "regions",
                                                "setlist",
                                                "setup",
                                                "soundCheck",
                                                "practise",
                                                "remote"};

// Each test arranges the fake host's project and the app's global state, builds one line from
// them, then checks it in one of two ways: byte for byte as a string, or parsed by the strict
// reader and looked up by key. Values set straight into the snapshot stand in for what a timer
// tick would have published, which lets a test choose times and indexes freely.
class StateMessageTest : public HostFixture {
 protected:
  // The remembered project is dropped before the load, so that the module cannot start with a path
  // left by an earlier test. The fatal assertion keeps the test body from running when the load
  // fails.
  void SetUp() override {
    ForgetRememberedProject(TheApp().project);
    ASSERT_TRUE(LoadModule());
  }
  // Unloads first and forgets afterwards, so nothing the module remembers while it is going down
  // reaches the next test.
  void TearDown() override {
    UnloadModule();
    ForgetRememberedProject(TheApp().project);
  }

  // The line parsed strictly; a parse failure fails the test and gives an empty object.
  static Value Parsed(const std::string& line) {
    // ADD_FAILURE is used because the fatal ASSERT macros return without a value and so cannot
    // stand in a function that returns one. The test therefore runs on after a parse error, and
    // lookups through Raw in the empty value then report missing keys.
    std::string error;
    const std::optional<Value> v = strict_json::Parse(line, &error);
    if (!v) {
      ADD_FAILURE() << error << "\n" << line;
      return Value{};
    }
    return *v;
  }
  // Builds a new line on every call. A test that checks several members of one state keeps the
  // result instead of calling this again.
  static Value State() { return Parsed(BuildStateMessage()); }

  // The raw text of a member, looked up along a path of keys.
  static std::string Raw(const Value& v, const std::vector<std::string>& path) {
    // Walks down by pointer without copying the tree. A key that is not there ends the walk with a
    // text naming it, so a comparison fails with a readable message and no null pointer is
    // followed. Raw text keeps quotes, escapes and decimals: an empty name is two quote characters
    // and a zero time is 0.0000.
    const Value* at = &v;
    for (const std::string& key : path) {
      at = at->Find(key);
      if (at == nullptr) return "<missing " + key + ">";
    }
    return at->raw;
  }
  // The parsed value is a temporary here. That works because the other overload returns its text
  // by value before the temporary ends.
  static std::string Raw(const std::string& key) { return Raw(State(), {key}); }

  // The small project of the golden line: two songs with sections, a folder of tracks, saved as
  // "Tour 2026.rpp" and seen by one timer tick.
  void BuildSmallShow() {
    // Order matters: the project and its path must be there before the tick that picks them up,
    // and the snapshot values are set after it so that they stand over the tick's own reading of
    // the host.
    standin::FakeProject& p = host.Project();
    p.AddRegion(1, "Opener", 0.0, 180.0);
    p.AddMarker(1, "Intro", 0.0);
    p.AddMarker(2, "Verse", 30.0);
    // The name ends in a backslash right after a quote, so each needs its own escape. If the last
    // backslash went out bare, it would escape the closing quote of the JSON string.
    p.AddRegion(2, "Say \"Hi\"\\", 200.0, 300.5);
    // The second argument is the change in folder depth after the track: Drums opens a folder,
    // Kick closes it. That gives the indent levels 0, 1 and 0 in the golden line.
    p.AddTrack("Drums", 1);
    p.AddTrack("Kick", -1);
    p.AddTrack("", 0, true, 1);
    host.SetProjectPath("/shows/Tour 2026.rpp");
    Tick();

    // An entry is region id, pause, auto start. The four cover a plain song, a song with auto
    // start, a pause without a region, and a song whose region 7 is not in the project.
    TheShow().setlist.items = {{1, false, false}, {2, false, true}, {-1, true, false}, {7, false, false}};
    TheShow().setlist.currentIndex = 0;
    TheShow().live.playing = true;
    ShowSnapshot& s = TheShow().snapshot;
    s.clock.status = ShowStatus::LIVE;
    s.currentIndex = 0;
    // 35 seconds lies in region 1 (0 to 180) and past the marker at 30, which is why the line
    // names "Verse" as the current marker.
    s.position = 35.0;
    s.clock.elapsedSeconds = 60.0;
    s.clock.remainingSeconds = 2640.0;
    s.clock.playbackRemainingSeconds = 245.5;
    s.clock.hasDelay = true;
    s.clock.delaySeconds = 12.25;
    TheInterface().page = Page::LIVE;
    TheInterface().liveTransport = LiveTransport::SELECTED;
    // Holds positions in the setlist, not region ids: 0 marks the first entry as played.
    TheInterface().playedSet = {0};
    TheInterface().practiseRegionId = 1;
    TheInterface().preCountBeats = 4;
    TheInterface().loop = true;
    TheInterface().practiseRate = 0.85;
  }
};

TEST_F(StateMessageTest, SmallShowGivesTheGoldenLine) {
  BuildSmallShow();
  // Taken from the server, because the id is not a constant the expected text could spell out.
  const std::string id = TheRemoteServer()->InstanceId();
  // Some values are worked out rather than copied. Music time is 180 + 100.5 = 280.5 seconds,
  // shown as 00:04:40 with the fraction dropped. The song count of 3 leaves out the pause but
  // includes the entry with the missing region, which gets the name "Song 7" and no duration. The
  // 45 minutes and the practise choices -2 and -1 are defaults, as BuildSmallShow sets none of
  // them.
  const std::string expected =
      "{\"type\":\"STATE\",\"protocol\":2,\"instanceId\":\"" + id +
      "\",\"projectName\":\"Tour 2026\",\"page\":\"LIVE\",\"showStatus\":\"LIVE\",\"playing\":true,"
      "\"position\":35.0000,\"currentIndex\":0,\"showMarkerNamesInLiveMode\":true,"
      "\"showTimeSignatureAndBpm\":true,\"currentMarkerName\":\"Verse\",\"selectedIndex\":-1,"
      "\"showElapsed\":60.0000,\"showRemaining\":2640.0000,\"playbackRemaining\":245.5000,\"hasDelay\":true,"
      "\"delaySeconds\":12.2500,\"liveTransport\":\"SELECTED\",\"timeSignature\":\"4/4\",\"bpm\":120.0000,"
      "\"playbackRate\":1.0000,\"repeat\":false,\"autoStartShow\":false,\"autoStartHour\":0,"
      "\"autoStartMinute\":0,"
      "\"regions\":[{\"id\":1,\"name\":\"Opener\",\"start\":0.0000,\"end\":180.0000,\"duration\":180.0000},"
      "{\"id\":2,\"name\":\"Say \\\"Hi\\\"\\\\\",\"start\":200.0000,\"end\":300.5000,\"duration\":100.5000}],"
      "\"setlist\":["
      "{\"index\":0,\"regionId\":1,\"duration\":180.0000,\"name\":\"Opener\",\"pause\":false,\"autoStart\":"
      "false,"
      "\"played\":true},"
      "{\"index\":1,\"regionId\":2,\"duration\":100.5000,\"name\":\"Say \\\"Hi\\\"\\\\\",\"pause\":false,"
      "\"autoStart\":true,\"played\":false},"
      "{\"index\":2,\"regionId\":-1,\"duration\":0.0000,\"name\":\"PAUSE\",\"pause\":true,\"autoStart\":"
      "false,"
      "\"played\":false},"
      "{\"index\":3,\"regionId\":7,\"duration\":0.0000,\"name\":\"Song "
      "7\",\"pause\":false,\"autoStart\":false,"
      "\"played\":false}],"
      "\"setup\":{\"durationMinutes\":45,\"songCount\":3,\"musicTime\":\"00:04:40\"},"
      "\"soundCheck\":["
      "{\"name\":\"Drums\",\"muted\":false,\"soloed\":false,\"trackIndex\":0,\"indentLevel\":0},"
      "{\"name\":\"Kick\",\"muted\":false,\"soloed\":false,\"trackIndex\":1,\"indentLevel\":1},"
      "{\"name\":\"(UNNAMED TRACK)\",\"muted\":true,\"soloed\":true,\"trackIndex\":2,\"indentLevel\":0}],"
      "\"practise\":{\"regionId\":1,\"songName\":\"Opener\",\"songDuration\":180.0000,\"markers\":["
      "{\"index\":0,\"position\":0.0000,\"name\":\"Intro\"},{\"index\":1,\"position\":30.0000,\"name\":"
      "\"Verse\"}],"
      "\"startChoice\":-2,\"stopChoice\":-1,\"currentMarker\":-1,\"precountBeats\":4,\"loop\":true,"
      "\"rate\":0.8500,\"active\":false,\"countingIn\":false,\"playing\":false,\"position\":0.0000},"
      "\"remote\":{\"clients\":0}}";
  // Compares the unparsed line, so a changed space, decimal or key order fails even where the JSON
  // would mean the same.
  EXPECT_EQ(BuildStateMessage(), expected);
}

// A show with every kind of awkward value keeps the exact bytes the line has always had: the fixture
// is the text written before the state was gathered into a value of its own.
TEST_F(StateMessageTest, AwkwardShowKeepsTheBytesOfTheFixture) {
  BuildSmallShow();
  standin::FakeProject& p = host.Project();
  p.AddRegion(3, "Tab\there\x01 Caf\xc3\xa9 \xe2\x99\xab", 400.0, 390.0);  // length below zero
  // Unnamed and of enormous length. It is also chosen as the practise song below, so its duration
  // and its marker at 600 go through the practise part as well.
  p.AddRegion(4, "", 500.0, 1.0e300);
  p.AddMarker(3, "</script>", 600.0);
  // The literal is split after \x9f on purpose. A hex escape takes every hex digit that follows,
  // so the letter e would become part of it if the two pieces were joined.
  p.AddTrack(
      "Gr\xc3\xbc\xc3\x9f"
      "e \"Bass\"",
      2, false, 1);
  TheShow().setlist.items.push_back({3, false, true});
  TheShow().setlist.items.push_back({4, false, false});
  ShowSnapshot& s = TheShow().snapshot;
  // Sent as whole minutes, this is still far beyond the range of any integer type, so the
  // conversion has to cope with a value it cannot hold.
  s.clock.durationSeconds = 1.0e300;
  s.selectedIndex = 5;
  // Rounds to zero at four decimals, though the number itself is negative. The next three lines
  // add a negative time with more decimals than are sent, then infinity and not-a-number, for
  // which JSON has no notation.
  s.clock.elapsedSeconds = -0.00004;
  s.clock.remainingSeconds = -12345.678901;
  s.clock.playbackRemainingSeconds = std::numeric_limits<double>::infinity();
  s.clock.delaySeconds = std::numeric_limits<double>::quiet_NaN();
  TheInterface().showTimeSigBpm = false;
  TheInterface().autoStartEnabled = true;
  TheInterface().autoStartHour = 23;
  TheInterface().autoStartMinute = 59;
  TheInterface().practiseRegionId = 4;
  TheInterface().practiseStartChoice = 0;
  TheInterface().practiseStopChoice = 3;
  // Has no finite decimal form, so the text depends on rounding to four places.
  TheInterface().practiseRate = 1.0 / 3.0;
  host.SetPlayRate(0.5);
  host.SetRepeat(true);
  // 600.5 is inside region 4 and just past its marker at 600, so the practise part has a current
  // marker once playing is set. The show's own position stays at the 35 seconds from
  // BuildSmallShow.
  host.Seek(600.5);
  host.Play();
  s.hostPosition = 600.5;  // as the tick's snapshot reads the host
  ThePractise().active = true;
  ThePractise().playing = true;

  // Binary mode keeps line-end translation out of a comparison that counts every byte. The file
  // must also end exactly where the message does, without a final line feed.
  std::ifstream file(std::string(GIGBOLT_SOURCE_DIR) + "/tests/fixtures/awkward_state_line.json",
                     std::ios::binary);
  // Has to be fatal: with nothing read, the placeholder would not be found and the replace below
  // would throw.
  ASSERT_TRUE(file) << "fixture missing";
  std::string fixture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::string idPlaceholder = "INSTANCE_ID";
  // Only the first occurrence is replaced, and there must be one: find would otherwise return
  // npos, which replace answers with std::out_of_range.
  fixture.replace(fixture.find(idPlaceholder), idPlaceholder.size(), TheRemoteServer()->InstanceId());
  EXPECT_EQ(BuildStateMessage(), fixture);
}

// The line is taken before, during and after a notice. Equality of the first and last shows that
// clearing removes the key altogether instead of leaving an empty value.
TEST_F(StateMessageTest, ANoticeFollowsTheLiveButtonOnlyWhileThereIsOne) {
  BuildSmallShow();
  const std::string without = BuildStateMessage();
  SetNotice(TheApp(), "Song 2 passed over: its region is not in this project.");
  const std::string with = BuildStateMessage();
  // The text searched for includes the members on both sides, so it fixes the key's place as well
  // as its value.
  EXPECT_NE(
      with.find("\"liveTransport\":\"SELECTED\",\"notice\":\"Song 2 passed over: its region is not in this "
                "project.\",\"timeSignature\""),
      std::string::npos)
      << with;
  SetNotice(TheApp(), std::string());
  EXPECT_EQ(BuildStateMessage(), without);
}

TEST_F(StateMessageTest, EveryObjectHasItsKeysInTheirOrder) {
  BuildSmallShow();
  const Value state = State();
  // Relies on no notice being set, as that would add a key the list does not have.
  EXPECT_EQ(state.Keys(), kTopLevelKeys);
  const struct {
    const char* array;
    std::vector<std::string> keys;
  } arrays[] = {
      {"regions", {"id", "name", "start", "end", "duration"}},
      {"setlist", {"index", "regionId", "duration", "name", "pause", "autoStart", "played"}},
      {"soundCheck", {"name", "muted", "soloed", "trackIndex", "indentLevel"}},
  };
  for (const auto& a : arrays) {
    const Value* list = state.Find(a.array);
    ASSERT_NE(list, nullptr) << a.array;
    // An empty list would pass the loop below without checking a single element, so this stops the
    // test first.
    ASSERT_FALSE(list->elements.empty()) << a.array;
    for (const Value& element : list->elements) EXPECT_EQ(element.Keys(), a.keys) << a.array;
  }
  EXPECT_EQ(state.Find("setup")->Keys(),
            (std::vector<std::string>{"durationMinutes", "songCount", "musicTime"}));
  const Value* practise = state.Find("practise");
  EXPECT_EQ(practise->Keys(),
            (std::vector<std::string>{"regionId", "songName", "songDuration", "markers", "startChoice",
                                      "stopChoice", "currentMarker", "precountBeats", "loop", "rate",
                                      "active", "countingIn", "playing", "position"}));
  // Both markers of "Opener" must be there, for the same reason: the loop needs something to
  // check.
  ASSERT_EQ(practise->Find("markers")->elements.size(), 2u);
  for (const Value& marker : practise->Find("markers")->elements)
    EXPECT_EQ(marker.Keys(), (std::vector<std::string>{"index", "position", "name"}));
  EXPECT_EQ(state.Find("remote")->Keys(), std::vector<std::string>{"clients"});
}

// Shows the defaults of a freshly loaded module. The planned 45 minutes do not come from the
// setlist, which is empty, while song count and music time do.
TEST_F(StateMessageTest, EmptyProjectAndSetlist) {
  const Value state = State();
  EXPECT_EQ(Raw(state, {"currentIndex"}), "-1");
  EXPECT_EQ(Raw(state, {"selectedIndex"}), "-1");
  EXPECT_EQ(Raw(state, {"regions"}), "[]");
  EXPECT_EQ(Raw(state, {"setlist"}), "[]");
  EXPECT_EQ(Raw(state, {"soundCheck"}), "[]");
  EXPECT_EQ(Raw(state, {"practise", "markers"}), "[]");
  EXPECT_EQ(Raw(state, {"practise", "songName"}), "\"\"");
  EXPECT_EQ(Raw(state, {"practise", "songDuration"}), "0.0000");
  EXPECT_EQ(Raw(state, {"setup"}), "{\"durationMinutes\":45,\"songCount\":0,\"musicTime\":\"00:00:00\"}");
  EXPECT_EQ(Raw(state, {"projectName"}), "\"Untitled Project\"");
  EXPECT_EQ(Raw(state, {"page"}), "\"MODE_SELECT\"");
  EXPECT_EQ(Raw(state, {"showStatus"}), "\"PREPARED\"");
  EXPECT_EQ(Raw(state, {"position"}), "0.0000");
  EXPECT_EQ(Raw(state, {"timeSignature"}), "\"4/4\"");
}

// 2730 seconds are 45.5 minutes and give 46, whereas 2729.99 stay just under the half and give 45.
// Likewise 90 gives 2, 89.99 gives 1, and 29 seconds fall to 0.
TEST_F(StateMessageTest, DurationMinutesRoundHalfUp) {
  const struct {
    double seconds;
    const char* minutes;
  } cases[] = {{2700.0, "45"}, {2729.99, "45"}, {2730.0, "46"}, {89.99, "1"}, {90.0, "2"}, {29.0, "0"}};
  for (const auto& c : cases) {
    TheShow().snapshot.clock.durationSeconds = c.seconds;
    EXPECT_EQ(Raw(State(), {"setup", "durationMinutes"}), c.minutes) << c.seconds;
  }
}

// The two parts are judged together: 20:-5 has a valid hour, yet both are sent as -1. A phone
// therefore never gets one usable half of an unusable time. 0:00 is a real time and must not be
// taken for "none".
TEST_F(StateMessageTest, AutoStartTimeIsMinusOneUnlessBothPartsAreInRange) {
  const struct {
    int hour;
    int minute;
    const char* sentHour;
    const char* sentMinute;
  } cases[] = {{23, 59, "23", "59"}, {0, 0, "0", "0"},     {24, 0, "-1", "-1"},
               {0, 60, "-1", "-1"},  {-1, 30, "-1", "-1"}, {20, -5, "-1", "-1"}};
  for (const auto& c : cases) {
    TheInterface().autoStartHour = c.hour;
    TheInterface().autoStartMinute = c.minute;
    const Value state = State();
    EXPECT_EQ(Raw(state, {"autoStartHour"}), c.sentHour) << c.hour << ":" << c.minute;
    EXPECT_EQ(Raw(state, {"autoStartMinute"}), c.sentMinute) << c.hour << ":" << c.minute;
  }
}

// One number is cast to all three enumerations at once, so many rows are beyond the end of some of
// them. A page without a name is sent as UNKNOWN, while an unknown status falls back to PREPARED
// and an unknown transport mode to NEXT. For example, 3 is a page but neither a status nor a mode.
TEST_F(StateMessageTest, NamesOfPagesStatusesAndTransportModes) {
  const struct {
    int value;
    const char* page;
    const char* status;
    const char* transport;
  } cases[] = {
      {0, "MODE_SELECT", "PREPARED", "NEXT"},     {1, "LIVE", "LIVE", "SELECTED"},
      {2, "SETLIST_SETUP", "FINISHED", "REPLAY"}, {3, "PRACTISE", "PREPARED", "NEXT"},
      {7, "FINISHED", "PREPARED", "NEXT"},        {8, "UNKNOWN", "PREPARED", "NEXT"},
      {-1, "UNKNOWN", "PREPARED", "NEXT"},
  };
  for (const auto& c : cases) {
    TheInterface().page = static_cast<Page>(c.value);
    TheShow().snapshot.clock.status = static_cast<ShowStatus>(c.value);
    TheInterface().liveTransport = static_cast<LiveTransport>(c.value);
    const Value state = State();
    EXPECT_EQ(state.Find("page")->text, c.page) << c.value;
    EXPECT_EQ(state.Find("showStatus")->text, c.status) << c.value;
    EXPECT_EQ(state.Find("liveTransport")->text, c.transport) << c.value;
  }
}

TEST_F(StateMessageTest, TempoAndRateFromTheHostAtThePlayPosition) {
  standin::FakeProject& p = host.Project();
  p.tempo.SetBase(90.0, 4, 4);
  // From 10 seconds on, the tempo is 140.5 in 7/8. The cursor at 12 is past this point, so the
  // line must show it and not the base of 90 in 4/4.
  p.tempo.AddPoint({10.0, 140.5, 7, 8});
  host.SetPlayRate(0.75);
  host.SetRepeat(true);
  host.SetEditCursor(12.0);
  PublishSnapshot(TheApp().show);  // the tick's reading of the host, which the line shows
  Value state = State();
  EXPECT_EQ(Raw(state, {"timeSignature"}), "\"7/8\"");
  EXPECT_EQ(Raw(state, {"bpm"}), "140.5000");
  EXPECT_EQ(Raw(state, {"playbackRate"}), "0.7500");
  EXPECT_EQ(Raw(state, {"repeat"}), "true");

  // A project without a known tempo has no valid signature.
  p.tempo.Clear();
  p.tempo.SetBase(0.0, 4, 4);
  // No snapshot is published in between, so this also shows that tempo and signature are looked up
  // when the line is built.
  state = State();
  EXPECT_EQ(Raw(state, {"timeSignature"}), "\"--\"");
  EXPECT_EQ(Raw(state, {"bpm"}), "0.0000");
}

TEST_F(StateMessageTest, MissingHostFunctionsGiveNeutralValues) {
  // SetUp has already loaded the module with these functions present, so it is unloaded and loaded
  // again with them left out. The load itself must still succeed.
  UnloadModule();
  for (const char* name : {"TimeMap_GetTimeSigAtTime", "Master_GetPlayRate", "CountTracks"}) host.Omit(name);
  ASSERT_TRUE(LoadModule());
  // With a track in the project, the empty soundCheck list can only come from the missing
  // CountTracks.
  host.Project().AddTrack("Drums");
  const Value state = State();
  EXPECT_EQ(Raw(state, {"timeSignature"}), "\"--\"");
  EXPECT_EQ(Raw(state, {"bpm"}), "0.0000");
  EXPECT_EQ(Raw(state, {"playbackRate"}), "1.0000");
  EXPECT_EQ(Raw(state, {"soundCheck"}), "[]");
}

TEST_F(StateMessageTest, NamesAreEscapedAndTheLineStaysValidJson) {
  const struct {
    const char* what;
    std::string name;
    const char* sent;  // null: only the line's validity is checked (the conversion depends on the system)
  } cases[] = {
      {"quote and backslash", "A \"B\" \\ C", "\"A \\\"B\\\" \\\\ C\""},
      {"tab, line feed, carriage return", "a\tb\nc\rd", "\"a\\tb\\nc\\rd\""},
      {"form feed and escape", "x\fy\x1bz", "\"x\\u000cy\\u001bz\""},
      {"accented letters stay UTF-8", "Caf\xC3\xA9 \xE2\x99\xAA", "\"Caf\xC3\xA9 \xE2\x99\xAA\""},
      {"bytes of an older code page", "Caf\xE9 \xFF", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    standin::FakeProject& p = host.Project();
    p.AddRegion(5, c.name, 0.0, 10.0);
    // At 1.0 the marker lies inside the region from 0 to 10, which puts it in the practise song's
    // list.
    p.AddMarker(9, c.name, 1.0);
    p.AddTrack(c.name);
    TheInterface().practiseRegionId = 5;
    TheShow().setlist.items = {{5, false, false}};
    TheShow().setlist.currentIndex = 0;
    const Value state = State();
    if (c.sent != nullptr) {
      const std::string sent = c.sent;
      EXPECT_EQ(state.Find("regions")->elements.at(0).Find("name")->raw, sent);
      EXPECT_EQ(state.Find("setlist")->elements.at(0).Find("name")->raw, sent);
      EXPECT_EQ(Raw(state, {"practise", "songName"}), sent);
      EXPECT_EQ(state.Find("practise")->Find("markers")->elements.at(0).Find("name")->raw, sent);
      EXPECT_EQ(state.Find("soundCheck")->elements.at(0).Find("name")->raw, sent);
      // The checks on raw fix the escaping; this one shows that decoding gives back the original
      // name.
      EXPECT_EQ(state.Find("regions")->elements.at(0).Find("name")->text, c.name);
    }
    // Every case looks at element 0 of each list, so this case's region, marker and track must be
    // gone before the next adds its own.
    p.DeleteRegion(5);
    p.DeleteMarker(9);
    p.RemoveTrack(0);
  }
}

TEST_F(StateMessageTest, ProjectNameFollowsTheRememberedPathAndIsEscaped) {
  // Only the last extension is dropped: the dot in "my.live" stays. Backslashes separate folders
  // here, as slashes do in BuildSmallShow. The tick is what takes the path over from the host.
  host.SetProjectPath("C:\\Shows\\my.live \"set\".rpp");
  Tick();
  EXPECT_EQ(Raw("projectName"), "\"my.live \\\"set\\\"\"");
}

TEST_F(StateMessageTest, CurrentMarkerNameOnlyWithTheOptionOnALivePage) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "Song", 100.0, 200.0);
  p.AddMarker(1, "Intro", 100.0);
  p.AddMarker(2, "Verse A", 120.0);
  p.AddMarker(3, "Verse B", 120.0);
  p.AddMarker(4, "Outro", 190.0);
  // Entry 0 is the real song, 1 a pause, and 2 names region 3, which the project lacks. With three
  // entries, index 3 is the first one past the end.
  TheShow().setlist.items = {{1, false, false}, {-1, true, false}, {3, false, false}};
  TheShow().setlist.currentIndex = 0;
  const struct {
    const char* what;
    bool option;
    Page page;
    int current;
    double position;
    const char* name;
  } cases[] = {
      {"equal positions: the later marker", true, Page::LIVE, 0, 150.0, "Verse B"},
      {"exactly at a marker", true, Page::FINISHED, 0, 190.0, "Outro"},
      {"before every marker", true, Page::LIVE, 0, 99.0, ""},
      {"option off", false, Page::LIVE, 0, 150.0, ""},
      {"setup page", true, Page::SETLIST_SETUP, 0, 150.0, ""},
      {"current entry is a pause", true, Page::LIVE, 1, 150.0, ""},
      {"region of the current entry missing", true, Page::LIVE, 2, 150.0, ""},
      {"no current entry", true, Page::LIVE, -1, 150.0, ""},
      {"index beyond the setlist", true, Page::LIVE, 3, 150.0, ""},
  };
  for (const auto& c : cases) {
    TheInterface().showMarkerNames = c.option;
    TheInterface().page = c.page;
    // The lookup follows the snapshot's index. The setlist's own currentIndex stays 0 throughout,
    // so the cases for pause, missing region and bad index depend on this value alone.
    TheShow().snapshot.currentIndex = c.current;
    TheShow().snapshot.position = c.position;
    EXPECT_EQ(State().Find("currentMarkerName")->text, c.name) << c.what;
  }
}

// The marker is an index into the practise song's list, -1 when none is reached or practise is not
// playing. A position slightly short of a marker counts as being on it: 0.4 ms before 130 gives B,
// while 0.6 ms before still gives A.
TEST_F(StateMessageTest, PractiseCurrentMarkerWhilePlaying) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "Song", 100.0, 200.0);
  p.AddMarker(1, "A", 110.0);
  p.AddMarker(2, "B", 130.0);
  TheInterface().practiseRegionId = 1;
  const struct {
    bool playing;
    double position;
    const char* marker;
  } cases[] = {{true, 105.0, "-1"},   {true, 110.0, "0"}, {true, 129.9996, "1"},
               {true, 129.9994, "0"}, {true, 150.0, "1"}, {false, 150.0, "-1"}};
  for (const auto& c : cases) {
    ThePractise().playing = c.playing;
    host.SetEditCursor(c.position);
    // Carries the cursor just set into the snapshot. Without it the line would go on showing the
    // position of the previous case.
    PublishSnapshot(TheApp().show);
    const Value state = State();
    EXPECT_EQ(Raw(state, {"practise", "currentMarker"}), c.marker) << c.position;
    EXPECT_EQ(Raw(state, {"practise", "playing"}), c.playing ? "true" : "false");
  }
}

// The chosen id is sent as it stands even though no region has it. Name, duration and markers stay
// empty, and nothing is borrowed from region 1.
TEST_F(StateMessageTest, PractiseSongThatIsNoRegion) {
  host.Project().AddRegion(1, "Song", 0.0, 10.0);
  TheInterface().practiseRegionId = 4;
  const Value state = State();
  EXPECT_EQ(Raw(state, {"practise", "regionId"}), "4");
  EXPECT_EQ(Raw(state, {"practise", "songName"}), "\"\"");
  EXPECT_EQ(Raw(state, {"practise", "songDuration"}), "0.0000");
  EXPECT_EQ(Raw(state, {"practise", "markers"}), "[]");
}

TEST_F(StateMessageTest, RegionsWithoutLengthCountNothing) {
  standin::FakeProject& p = host.Project();
  p.AddRegion(1, "", 50.0, 50.0);
  p.AddRegion(2, "Long", 0.0, 3723.0);
  TheShow().setlist.items = {{1, false, false}, {2, false, false}, {2, false, false}};
  TheShow().setlist.currentIndex = 0;
  const Value state = State();
  // The host lists regions in timeline order: region 2 first.
  EXPECT_EQ(state.Find("regions")->elements.at(1).Find("duration")->raw, "0.0000");
  // The same fallback as for a region that is missing altogether: "Song" and the region id.
  EXPECT_EQ(state.Find("setlist")->elements.at(0).Find("name")->text, "Song 1")
      << "the window's name for an unnamed region";
  EXPECT_EQ(Raw(state, {"setup", "songCount"}), "3");
  // Region 2 is in the setlist twice and counts twice: 2 x 3723 = 7446 seconds, or 02:04:06.
  // Region 1 adds no time but is still one of the three songs.
  EXPECT_EQ(Raw(state, {"setup", "musicTime"}), "\"02:04:06\"");
}

TEST_F(StateMessageTest, SameStateSameTextAndEveryLineReadsTheProjectAfresh) {
  BuildSmallShow();
  const std::string first = BuildStateMessage();
  EXPECT_EQ(BuildStateMessage(), first);

  // No tick runs between the rename and the next line, so the new name must come from reading the
  // project while the line is built. It has to reach all three places that show it.
  host.Project().RenameRegion(1, "Opener (long)");
  const Value renamed = State();
  EXPECT_EQ(renamed.Find("regions")->elements.at(0).Find("name")->text, "Opener (long)");
  EXPECT_EQ(renamed.Find("setlist")->elements.at(0).Find("name")->text, "Opener (long)");
  EXPECT_EQ(Raw(renamed, {"practise", "songName"}), "\"Opener (long)\"");

  host.Project().Track(1).mute = true;
  EXPECT_EQ(State().Find("soundCheck")->elements.at(1).Find("muted")->raw, "true");

  // The lists' texts are kept while they stay the same; one flag of one entry is a change.
  TheInterface().playedSet.insert(1);
  const Value played = State();
  EXPECT_EQ(played.Find("setlist")->elements.at(1).Find("played")->raw, "true");
  // The mute from the step before must survive a change in another list: a text that is kept has
  // to be the latest one, not the first.
  EXPECT_EQ(played.Find("soundCheck")->elements.at(1).Find("muted")->raw, "true");
}

TEST_F(StateMessageTest, OneLineReadsTheMarkersOnceForAllItsLookups) {
  BuildSmallShow();  // the live song's section and the practise song's markers are both in the line
  // An edit moves the host's change count, so the line reads the project afresh.
  host.Project().AddMarker(9, "Encore", 400.0);
  // Forgets the calls made by the setup, so that the count below belongs to one line only.
  host.ClearCalls();
  const Value state = State();
  // Makes sure the section lookup really took place; a count of one would prove little if the line
  // had skipped it. The added marker at 400 lies outside both songs and leaves "Verse" current.
  ASSERT_EQ(state.Find("currentMarkerName")->text, "Verse");
  EXPECT_EQ(host.CallCount("CountProjectMarkers"), 1);
}

TEST_F(StateMessageTest, ConnectedPhonesAreCounted) {
  // Declared first and so destroyed last, which keeps the socket library up until the phone has
  // closed.
  peer::SocketLibrary sockets;
  RemoteServer* server = TheRemoteServer();
  // The ports are changed while the server is stopped and take effect with the Start below.
  server->Stop();
  server->SetDiscoveryPort(0);
  server->SetPagePorts({0, 0});
  ASSERT_TRUE(server->Start());
  {
    peer::TcpPeer phone(server->Port());
    ASSERT_TRUE(phone.connected());
    // A connection can be complete on the phone's side before the server has accepted and counted
    // it, so the count is polled before the line is built.
    ASSERT_TRUE(peer::WaitFor([&] { return server->ClientCount() == 1; }));
    EXPECT_EQ(Raw("remote"), "{\"clients\":1}");
  }
  server->Stop();
  // The server is shared through a global accessor, so the usual discovery port is put back after
  // the test's own.
  server->SetDiscoveryPort(DiscoveryPort);
  EXPECT_EQ(Raw("remote"), "{\"clients\":0}");
}

}  // namespace
