/*
 * Checks the list of things that would spoil a show, read from the host and the setlist into
 * TheInterface().ready. SetUp builds a project with nothing to report, and a test then upsets the
 * host and either calls RereadReadyCheck() or lets enough time pass for the regular reading. Each
 * line names its issue and the fix for it; FixReadyIssue() applies one such fix,
 * FixAllReadyIssues() all of them, and both renew the list. Fixes are refused while a song plays,
 * and the regular reading rests while the show is LIVE.
 */
#include "support/app_access.h"
#include "app/ready_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "show/show_controller.h"
#include "show/live_engine.h"
#include "show/show_state.h"
#include "standin/fake_host.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"
#include "support/stored_setlist.h"

namespace {

// The host command the tests run to switch the metronome on; MetronomeOn() confirms its effect.
constexpr int kMetronome = 40364;

std::vector<ReadyIssue> IssuesOf(const std::vector<ReadyLine>& lines) {
  std::vector<ReadyIssue> issues;
  for (const ReadyLine& line : lines) issues.push_back(line.issue);
  return issues;
}

// The pointer leads into the vector passed in, so it must not be used once that list has been read
// anew. Null means that the issue is not listed.
const ReadyLine* LineFor(const std::vector<ReadyLine>& lines, ReadyIssue issue) {
  for (const ReadyLine& line : lines)
    if (line.issue == issue) return &line;
  return nullptr;
}

class ReadyCheckTest : public HostFixture {
 protected:
  void SetUp() override {
    host.Project().tempo.SetBase(120.0, 4, 4);  // a bar is two seconds
    host.Project().AddRegion(1, "Opener", 0.0, 600.0);
    host.Project().AddRegion(2, "Ballad", 600.0, 1200.0);
    host.Project().AddRegion(3, "Closer", 1200.0, 1800.0);
    host.Project().AddTrack("Drums");
    host.Project().AddTrack("Keys");
    // Three ten-minute songs in a thirty-minute slot: nothing about the set time to say.
    StoreSetlist(host.Project(), SetlistFrom("1 2 3"), 1800.0);
    // The regions, tracks and stored setlist have to be there before the module loads, since it
    // picks them up from the project. The tick after it gives the first reading, so tests begin
    // with a list that has been read.
    ASSERT_TRUE(LoadModule());
    Tick();
  }

  // The lowest bit of the setting tells whether the metronome is on; the other bits are masked
  // out, and a setting the host does not have counts as off.
  bool MetronomeOn() { return (host.ConfigInt("projmetroen").value_or(0) & 1) != 0; }
};

TEST_F(ReadyCheckTest, AProjectReadyForTheShowReadsReady) {
  EXPECT_TRUE(TheInterface().ready.read);
  EXPECT_TRUE(TheInterface().ready.lines.empty());
}

// The sound-check left a track muted, the practise rate is still 0.8 and the metronome runs: exactly
// those three are listed, and each fix clears its own line and the host's setting.
TEST_F(ReadyCheckTest, AMutedTrackTheRateAndTheMetronomeAreListedAndEachFixClearsItsLine) {
  host.Project().Track(1).mute = true;
  host.SetPlayRate(0.8);
  host.RunCommand(kMetronome);
  ASSERT_TRUE(MetronomeOn());
  // Longer than a second, so that the regular reading comes round by itself; this test does not
  // ask for one.
  RunMs(1100);

  // A copy, because every fix below renews the list in the interface while the original lines and
  // their number are still needed.
  const std::vector<ReadyLine> lines = TheInterface().ready.lines;
  ASSERT_EQ(IssuesOf(lines),
            (std::vector<ReadyIssue>{ReadyIssue::TracksMuted, ReadyIssue::PlayRate, ReadyIssue::Metronome}));
  EXPECT_EQ(lines[0].names, std::vector<std::string>{"Keys"});
  EXPECT_DOUBLE_EQ(lines[1].amount, 0.8);

  struct Case {
    ReadyIssue issue;
    std::function<bool()> hostStillWrong;
  };
  const Case cases[] = {
      {ReadyIssue::TracksMuted, [&] { return host.Project().Track(1).mute; }},
      {ReadyIssue::PlayRate, [&] { return host.PlayRate() != 1.0; }},
      {ReadyIssue::Metronome, [&] { return MetronomeOn(); }},
  };
  std::size_t left = lines.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.issue));
    // Looked up again in each round, as the previous fix has replaced the lines. The fix to apply
    // is taken from the line itself.
    const ReadyLine* line = LineFor(TheInterface().ready.lines, c.issue);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(FixReadyIssue(TheApp(), line->fix), std::nullopt);
    EXPECT_FALSE(c.hostStillWrong());
    EXPECT_EQ(LineFor(TheInterface().ready.lines, c.issue), nullptr);
    // Exactly one line goes with each fix, so the count runs 3, 2, 1, 0.
    EXPECT_EQ(TheInterface().ready.lines.size(), --left);
  }
  EXPECT_TRUE(TheInterface().ready.lines.empty());
}

// Each hazard alone, as the host or the project holds it, with what its fix (where there is one) leaves.
TEST_F(ReadyCheckTest, EachHazardIsListedAloneAndItsFixPutsTheHostRight) {
  struct Case {
    const char* what;
    std::function<void(standin::FakeHost&)> arrange;
    ReadyIssue issue;
    std::function<bool(standin::FakeHost&)> fixed;  // null: the module cannot fix it
  };
  const Case cases[] = {
      {"soloed track", [](standin::FakeHost& h) { h.Project().Track(0).solo = 1; }, ReadyIssue::TracksSoloed,
       [](standin::FakeHost& h) { return h.Project().Track(0).solo == 0; }},
      {"master muted", [](standin::FakeHost& h) { h.Project().Master().mute = true; },
       ReadyIssue::MasterMuted, [](standin::FakeHost& h) { return !h.Project().Master().mute; }},
      {"repeat", [](standin::FakeHost& h) { h.SetRepeat(true); }, ReadyIssue::Repeat,
       [](standin::FakeHost& h) { return !h.RepeatOn(); }},
      {"time selection", [](standin::FakeHost& h) { h.SetTimeSelection(30.0, 40.0); },
       ReadyIssue::TimeSelection,
       [](standin::FakeHost& h) { return !(h.SelectionEnd() > h.SelectionStart()); }},
      {"missing song", [](standin::FakeHost& h) { h.Project().DeleteRegion(2); }, ReadyIssue::MissingSong,
       nullptr},
  };
  // The cases share one host and rely on each fix to undo its hazard before the next. The missing
  // song has no fix and its region stays deleted, so it has to come last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    standin::FakeHost& h = host;
    c.arrange(h);
    RereadReadyCheck(TheApp());
    // A missing song brings a second line: 1200 seconds of music are left in a slot of 1800, so
    // the set is reported as too short too.
    ASSERT_EQ(IssuesOf(TheInterface().ready.lines).size(), c.what == std::string("missing song") ? 2u : 1u);
    const ReadyLine* line = LineFor(TheInterface().ready.lines, c.issue);
    ASSERT_NE(line, nullptr);
    if (!c.fixed) {
      EXPECT_EQ(line->fix, ReadyFix::None);
      continue;
    }
    EXPECT_EQ(FixReadyIssue(TheApp(), line->fix), std::nullopt);
    EXPECT_TRUE(c.fixed(h));
    EXPECT_TRUE(TheInterface().ready.lines.empty());
  }
}

TEST_F(ReadyCheckTest, AMissingSongIsNamedByItsNumberAndRegionAndShortensTheSet) {
  host.Project().DeleteRegion(2);
  RereadReadyCheck(TheApp());
  const std::vector<ReadyLine>& lines = TheInterface().ready.lines;
  ASSERT_EQ(IssuesOf(lines), (std::vector<ReadyIssue>{ReadyIssue::MissingSong, ReadyIssue::SetTooShort}));
  EXPECT_EQ(lines[0].songNumber, 2);
  EXPECT_EQ(lines[0].regionId, 2);
  // Two songs of 600 seconds remain, which leaves 1800 - 1200 = 600 seconds unfilled.
  EXPECT_DOUBLE_EQ(lines[1].amount, 600.0);
}

TEST_F(ReadyCheckTest, TheSetTimeIsComparedWithTheMusicBothWays) {
  struct Case {
    double durationSeconds;
    std::vector<ReadyIssue> issues;
    double amount;
  };
  // The music lasts 3 * 600 = 1800 seconds. A slot of 1500 is overrun by 300, and one of 2400 has
  // 600 to spare, which is enough to be listed, unlike the 400 in the case before it.
  const Case cases[] = {
      {1500.0, {ReadyIssue::SetTooLong}, 300.0},
      {1800.0, {}, 0.0},
      {2200.0, {}, 0.0},  // 400 s to spare of 2200: not much shorter
      {2400.0, {ReadyIssue::SetTooShort}, 600.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durationSeconds);
    TheShow().clock.durationSeconds = c.durationSeconds;
    RereadReadyCheck(TheApp());
    EXPECT_EQ(IssuesOf(TheInterface().ready.lines), c.issues);
    if (!c.issues.empty()) {
      EXPECT_DOUBLE_EQ(TheInterface().ready.lines[0].amount, c.amount);
    }
  }
}

TEST_F(ReadyCheckTest, AutoStartHandOversIntoASongOffTheBarLineOrShorterThanABarAreListed) {
  host.Project().AddRegion(4, "Off the grid", 1801.0, 1900.0);  // half a bar into bar 901
  host.Project().AddRegion(5, "Sting", 1900.0, 1901.0);         // on a bar line, half a bar long
  // The asterisk marks an entry with auto-start. Region 2 has it as well, but starts on a bar line
  // at 600 seconds and is long enough, so it must not be listed.
  TheShow().setlist = SetlistFrom("1 2* 4* 5*");
  // The music lasts 600 + 600 + 99 + 1 = 1300 seconds. A slot 101 seconds longer is neither too
  // short nor too long, which keeps lines about the set time out of the result.
  TheShow().clock.durationSeconds = 1300.0 + 101.0;
  RereadReadyCheck(TheApp());
  const std::vector<ReadyLine>& lines = TheInterface().ready.lines;
  ASSERT_EQ(IssuesOf(lines),
            (std::vector<ReadyIssue>{ReadyIssue::HandOverOffBar, ReadyIssue::HandOverShortRegion}));
  EXPECT_EQ(lines[0].songNumber, 3);
  EXPECT_EQ(lines[0].regionId, 4);
  EXPECT_EQ(lines[1].songNumber, 4);
  // A song started by hand is not handed over to: its start is nobody's business here.
  TheShow().setlist = SetlistFrom("1 2 4 5");
  RereadReadyCheck(TheApp());
  EXPECT_TRUE(TheInterface().ready.lines.empty());
}

TEST_F(ReadyCheckTest, FixesAreRefusedWhileASongPlaysAndChangeNothing) {
  host.SetRepeat(true);
  host.Project().Track(0).mute = true;
  RereadReadyCheck(TheApp());
  ASSERT_TRUE(PlayCurrent(TheApp().show));
  host.SetRepeat(true);  // the engine switched repeat off for the song; the user put it back on
  const std::vector<ReadyFix> fixes = {ReadyFix::RepeatOff, ReadyFix::UnmuteTracks};
  for (ReadyFix fix : fixes) EXPECT_NE(FixReadyIssue(TheApp(), fix), std::nullopt);
  EXPECT_NE(FixAllReadyIssues(TheApp()), std::nullopt);
  EXPECT_TRUE(host.RepeatOn());
  EXPECT_TRUE(host.Project().Track(0).mute);
}

TEST_F(ReadyCheckTest, FixingEverythingAtOnceLeavesReady) {
  host.Project().Track(0).mute = true;
  // The single case above uses a solo value of 1; with 2 the fix has to clear another non-zero
  // value too.
  host.Project().Track(1).solo = 2;
  host.Project().Master().mute = true;
  host.SetPlayRate(1.25);
  host.SetRepeat(true);
  host.SetTimeSelection(5.0, 9.0);
  host.RunCommand(kMetronome);
  RereadReadyCheck(TheApp());
  // One line each for the muted track, the soloed track, the master, the rate, repeat, the time
  // selection and the metronome.
  ASSERT_EQ(TheInterface().ready.lines.size(), 7u);
  EXPECT_EQ(FixAllReadyIssues(TheApp()), std::nullopt);
  EXPECT_TRUE(TheInterface().ready.lines.empty());
  // Reads the host directly instead of the kept list, so the list is shown to be empty because the
  // host is right.
  EXPECT_TRUE(ReadReadyLines(TheApp()).empty());
}

// The check reads tracks, regions and the host's settings (the master's flags only it asks for): never in
// every tick, and not at all while a show is LIVE.
TEST_F(ReadyCheckTest, TheHostIsReadAtMostOnceASecondAndNotDuringTheShow) {
  host.ClearCalls();
  // About thirty ticks of 33 ms fit into this stretch, yet one reading at most is allowed. Both
  // stretches together last a little over two seconds, hence the limit of three further down.
  RunMs(990, 33);
  EXPECT_LE(host.CallCount("GetMasterMuteSoloFlags"), 1);
  host.Project().Track(0).mute = true;
  RunMs(1100, 33);
  EXPECT_LE(host.CallCount("GetMasterMuteSoloFlags"), 3);
  EXPECT_EQ(IssuesOf(TheInterface().ready.lines), std::vector<ReadyIssue>{ReadyIssue::TracksMuted});

  ASSERT_TRUE(StartShow(TheApp().show));
  // Cleared after the start, so that a reading made before or during it does not count against the
  // three seconds that follow.
  host.ClearCalls();
  RunMs(3000, 33);
  EXPECT_EQ(host.CallCount("GetMasterMuteSoloFlags"), 0);
}

}  // namespace
