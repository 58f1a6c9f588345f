#include "ui/show_bookend_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ReadyLine Line(ReadyIssue issue, double amount = 0.0, std::vector<std::string> names = {}, int song = 0,
               int region = -1) {
  ReadyLine line;
  line.issue = issue;
  line.amount = amount;
  line.names = std::move(names);
  line.songNumber = song;
  line.regionId = region;
  return line;
}

TEST(ShowBookendTextsTest, EachReadyLineSaysWhatIsWrong) {
  struct Case {
    ReadyLine line;
    const char* text;
  };
  const Case cases[] = {
      {Line(ReadyIssue::MissingSong, 0, {}, 3, 7), "Song 3 is missing: region 7 is not in this project"},
      {Line(ReadyIssue::TracksMuted, 0, {"Keys"}), "1 track muted: Keys"},
      {Line(ReadyIssue::TracksSoloed, 0, {"A", "B", "C", "D", "E"}), "5 tracks soloed: A, B, C and 2 more"},
      {Line(ReadyIssue::PlayRate, 0.8), "The play rate is 0.80, not 1.00"},
      {Line(ReadyIssue::SetTooLong, 330.0), "The setlist is 00:05:30 longer than the set time"},
      {Line(ReadyIssue::SetTooShort, 3600.0), "The setlist is 01:00:00 shorter than the set time"},
      {Line(ReadyIssue::HandOverOffBar, 0, {}, 4, 9), "Song 4 starts by itself but not on a bar line"},
      {Line(ReadyIssue::HandOverShortRegion, 0, {}, 5, 9),
       "Song 5 starts by itself but is shorter than one bar"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadyLineText(c.line), c.text);
  EXPECT_EQ(ReadyHeadline({}), "READY");
  EXPECT_EQ(ReadyHeadline({Line(ReadyIssue::Repeat)}), "READY CHECK: 1 THING TO LOOK AT");
  EXPECT_EQ(ReadyFixText(ReadyFix::None), "");
}

FinishedReport Finished() {
  FinishedReport f;
  f.present = true;
  f.stored = true;
  f.report.durationSeconds = 1800.0;
  f.report.entries.resize(4);
  f.report.entries[1].isPause = true;
  f.report.entries[2].name = "Ballad";
  f.summary.songsPlanned = 3;
  f.summary.songsPlayed = 2;
  f.summary.setSeconds = 1870.0;
  f.summary.largestDelaySeconds = 95.0;
  f.summary.largestDelayEntry = 2;
  f.file = ReportFileState::Written;
  f.filePath = "C:\\Shows\\gig-show-2025-12-17-2130.csv";
  return f;
}

TEST(ShowBookendTextsTest, TheFinishedSummarySaysWhatWasPlayedAgainstThePlan) {
  EXPECT_EQ(
      FinishedSummaryLines(Finished()),
      (std::vector<std::string>{
          "SONGS PLAYED: 2 OF 3", "SET TIME: 00:31:10 OF 00:30:00 PLANNED, 00:01:10 OVER",
          "LARGEST DELAY: 00:01:35 AT SONG 2 (Ballad)", "REPORT SAVED AS gig-show-2025-12-17-2130.csv"}));
  FinishedReport early = Finished();
  early.summary.setSeconds = 1500.0;
  early.summary.largestDelayEntry = -1;
  early.file = ReportFileState::Failed;
  early.stored = false;
  EXPECT_EQ(FinishedSummaryLines(early),
            (std::vector<std::string>{
                "SONGS PLAYED: 2 OF 3", "SET TIME: 00:25:00 OF 00:30:00 PLANNED, 00:05:00 UNDER",
                "NO SONG STARTED LATE",
                "THE REPORT FILE COULD NOT BE WRITTEN: C:\\Shows\\gig-show-2025-12-17-2130.csv",
                "THE REPORT COULD NOT BE KEPT IN THE PROJECT"}));
  FinishedReport unsaved = Finished();
  unsaved.file = ReportFileState::NotSaved;
  EXPECT_EQ(FinishedSummaryLines(unsaved).back(), "NO REPORT FILE: THE PROJECT HAS NEVER BEEN SAVED");
  EXPECT_TRUE(FinishedSummaryLines(FinishedReport{}).empty());
}

}  // namespace
