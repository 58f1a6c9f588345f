/*
 * Checks how the changes of a running show become a per-entry report, and how that report survives
 * storage and export. A recorder is begun from a short setlist text, fed timed changes one batch
 * at a time, and its entries are then read directly or through the outcome and summary functions.
 * Other tests take a report through the one-line encoder and decoder and the CSV writer, or check
 * file names and calendar dates. Notes are timed in milliseconds after a fixed start, planned and
 * played times in seconds.
 */
#include "show/show_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "show/show_report_csv.h"
#include "support/csv_reader.h"
#include "support/setlist_text.h"

namespace {

constexpr std::int64_t kStart = 1766000000000;

// The lengths are 100, 50, 100 and 50 s, so planned starts can be added up by hand.
std::vector<Region> FourSongs() {
  return {{1, "One", 0.0, 100.0},
          {2, "Two", 100.0, 150.0},
          {3, "Three", 150.0, 250.0},
          {4, "Four", 250.0, 300.0}};
}

struct Note {
  std::int64_t atMs;  // after the show's start
  ShowChangeKind kind;
  // Zero-based position in the setlist, not a region id; a stop concerns no given entry and
  // carries -1.
  int index;
};

// Feeds each note in a batch of its own, at its time; true when the show ended.
bool Feed(ShowRecorder& recorder, const std::vector<Note>& notes) {
  bool ended = false;
  // The call stands left of the `||` so that it still runs after a note has ended the show; with
  // `ended` first, short-circuiting would skip the remaining notes.
  for (const Note& n : notes)
    ended =
        RecordShowChanges(recorder, {ShowChange{n.kind, n.index, std::string()}}, kStart + n.atMs) || ended;
  return ended;
}

// The text names regions by id and a pause by P, so "1 P 2" makes entries 0, 1 and 2. The recorder
// comes back recording, ready for Feed.
ShowRecorder Begun(const std::string& setlist, const std::vector<Region>& regions = FourSongs()) {
  ShowRecorder recorder;
  BeginReport(recorder, SetlistFrom(setlist), regions, kStart, 600.0);
  return recorder;
}

TEST(ShowReportTest, PlannedStartsAddUpTheSongsBeforeAndPausesTakeNoTime) {
  const ShowRecorder recorder = Begun("1 P 2 9 3");  // region 9 is not in the project
  const std::vector<ReportEntry>& e = recorder.report.entries;
  // The arrays below hold five values and the loop runs to e.size(), so a wrong count has to end
  // the test before it reads past them.
  ASSERT_EQ(e.size(), 5u);
  // Song 2 is planned at 100 + 0 = 100 and region 9 at 100 + 50 = 150; with no known length, 9
  // leaves song 3 at 150 too.
  const double starts[] = {0.0, 100.0, 100.0, 150.0, 150.0};
  const double lengths[] = {100.0, 0.0, 50.0, 0.0, 100.0};
  for (std::size_t i = 0; i < e.size(); ++i) {
    EXPECT_DOUBLE_EQ(e[i].plannedStart, starts[i]) << i;
    EXPECT_DOUBLE_EQ(e[i].plannedLength, lengths[i]) << i;
  }
  EXPECT_TRUE(e[1].isPause);
  EXPECT_EQ(e[2].name, "Two");
  EXPECT_EQ(e[3].name, "");
}

// A stop, a re-play, a song refused as missing and the one after it chosen by hand, then END SHOW.
TEST(ShowReportTest, StopsReplaysAndAPassedOverSongAreRecordedWithTheirTimes) {
  ShowRecorder recorder = Begun("1 2 9 3 4", {{1, "One", 0.0, 100.0},
                                              {2, "Two", 100.0, 150.0},
                                              {3, "Three", 150.0, 250.0},
                                              {4, "Four", 250.0, 300.0}});
  // Song 0 plays 20 s up to the stop and 100 s from 25 s to 125 s, 120 s in one entry. Entry 4
  // starts before entry 3 is finished, so a finish has to be matched by its index and not to the
  // song started last.
  const bool ended = Feed(recorder, {
                                        {0, ShowChangeKind::SongStarted, 0},
                                        {20000, ShowChangeKind::OfferReplay, -1},
                                        {25000, ShowChangeKind::SongStarted, 0},
                                        {125000, ShowChangeKind::SongFinished, 0},
                                        {130000, ShowChangeKind::SongStarted, 1},
                                        {180000, ShowChangeKind::SongFinished, 1},
                                        {185000, ShowChangeKind::Refused, 2},
                                        {190000, ShowChangeKind::SongStarted, 3},
                                        // handed over at the region end, without a gap
                                        {290000, ShowChangeKind::SongStarted, 4},
                                        {290000, ShowChangeKind::SongFinished, 3},
                                        {310000, ShowChangeKind::ShowEnded, 4},
                                    });
  ASSERT_TRUE(ended);
  EXPECT_FALSE(recorder.recording);
  const ShowReport& r = recorder.report;
  EXPECT_EQ(r.endWallMs, kStart + 310000);
  struct Expected {
    EntryOutcome outcome;
    int stops;
    int replays;
    // The first start counts: entry 0 stays at 0.0 although it starts again at 25 s.
    double startShow;
    double delay;
    double played;
    bool missing;
  };
  // Delay is actual less planned start: 130 - 100 = 30, 190 - 150 = 40 and 290 - 250 = 40. The
  // last song has no finish note; the end of the show closes it after 310 - 290 = 20 s.
  const Expected expected[] = {
      {EntryOutcome::Played, 1, 1, 0.0, 0.0, 120.0, false},
      {EntryOutcome::Played, 0, 0, 130.0, 30.0, 50.0, false},
      {EntryOutcome::PassedOver, 0, 0, 0.0, 0.0, 0.0, true},
      {EntryOutcome::Played, 0, 0, 190.0, 40.0, 100.0, false},
      {EntryOutcome::Played, 0, 0, 290.0, 40.0, 20.0, false},
  };
  ASSERT_EQ(r.entries.size(), 5u);
  for (std::size_t i = 0; i < r.entries.size(); ++i) {
    SCOPED_TRACE(i);
    const ReportEntry& e = r.entries[i];
    // The refused song counts as passed over because later ones were started; in the CSV test
    // nothing starts after the refused one, and it reads as not reached.
    EXPECT_EQ(OutcomeOf(r, i), expected[i].outcome);
    EXPECT_EQ(e.stops, expected[i].stops);
    EXPECT_EQ(Replays(e), expected[i].replays);
    EXPECT_DOUBLE_EQ(e.startShowSeconds, expected[i].startShow);
    EXPECT_DOUBLE_EQ(e.delaySeconds, expected[i].delay);
    EXPECT_DOUBLE_EQ(e.playedSeconds, expected[i].played);
    EXPECT_EQ(e.missing, expected[i].missing);
  }
  const ReportSummary summary = Summarise(r);
  EXPECT_EQ(summary.songsPlanned, 5);
  EXPECT_EQ(summary.songsPlayed, 4);
  EXPECT_DOUBLE_EQ(summary.setSeconds, 310.0);
  EXPECT_DOUBLE_EQ(summary.plannedSeconds, 300.0);
  EXPECT_DOUBLE_EQ(summary.largestDelaySeconds, 40.0);
  EXPECT_EQ(summary.largestDelayEntry, 3);  // the first of the two equal delays
}

// SongLeft for the earlier song undoes the start of the next one, whose count returns to 0. The
// stop then belongs to entry 0, which is credited up to 99.5 s and not just to the hand-over at 99
// s.
TEST(ShowReportTest, AHandOverTakenBackLeavesTheNextSongUnstarted) {
  ShowRecorder recorder = Begun("1 2* 3");
  Feed(recorder, {
                     {0, ShowChangeKind::SongStarted, 0},
                     {99000, ShowChangeKind::SongStarted, 1},  // the early jump's hand-over
                     {99500, ShowChangeKind::SongLeft, 0},     // stopped before it landed
                     {99500, ShowChangeKind::OfferReplay, -1},
                 });
  const ShowReport& r = recorder.report;
  EXPECT_EQ(r.entries[1].starts, 0);
  EXPECT_EQ(OutcomeOf(r, 1), EntryOutcome::NotReached);
  EXPECT_EQ(r.entries[0].stops, 1);
  EXPECT_DOUBLE_EQ(r.entries[0].playedSeconds, 99.5);
  EXPECT_EQ(OutcomeOf(r, 2), EntryOutcome::NotReached);
}

TEST(ShowReportTest, NotesOutsideARecordingAndStopsWithNothingPlayingChangeNothing) {
  ShowRecorder idle;
  EXPECT_FALSE(RecordShowChanges(idle, {ShowChange{ShowChangeKind::ShowEnded, 0, ""}}, kStart));
  ShowRecorder recorder = Begun("1 2");
  // No song is playing when the stop comes, and index 7 lies outside the two entries, so neither
  // note may reach an entry.
  Feed(recorder, {{5000, ShowChangeKind::OfferReplay, -1}, {6000, ShowChangeKind::SongStarted, 7}});
  for (const ReportEntry& e : recorder.report.entries) {
    EXPECT_EQ(e.stops, 0);
    EXPECT_EQ(e.starts, 0);
  }
}

TEST(ShowReportTest, TheStoredLineReadsBackWholeWhateverTheNamesHold) {
  ShowRecorder recorder = Begun("1 P 2 3");
  // The name holds the stored line's own separators and its escape sign; written raw, they would
  // split the line in the wrong places.
  recorder.report.entries[0].name = "Hello, World; 100% \"live\" | 'n' `x`";
  recorder.report.entries[2].name = "Zwei\nZeilen \xC3\xBC";
  // Region 3 was in the project when the report began, so its missing flag comes from the Refused
  // note.
  Feed(recorder, {{1000, ShowChangeKind::SongStarted, 0},
                  {9000, ShowChangeKind::OfferReplay, -1},
                  {12345, ShowChangeKind::Refused, 3},
                  {20000, ShowChangeKind::ShowEnded, 0}});
  const std::string line = EncodeReport(recorder.report);
  EXPECT_EQ(line.find_first_of("\r\n\"'`"), std::string::npos);
  ShowReport back;
  ASSERT_TRUE(DecodeReport(line, back));
  EXPECT_EQ(EncodeReport(back), line);
  ASSERT_EQ(back.entries.size(), 4u);
  EXPECT_EQ(back.entries[0].name, recorder.report.entries[0].name);
  EXPECT_EQ(back.entries[2].name, recorder.report.entries[2].name);
  EXPECT_EQ(back.entries[0].startWallMs, kStart + 1000);
  EXPECT_EQ(back.entries[0].stops, 1);
  EXPECT_TRUE(back.entries[1].isPause);
  EXPECT_TRUE(back.entries[3].missing);
  EXPECT_EQ(back.endWallMs, kStart + 20000);
}

// Projects keep their reports from show to show: a line stored earlier reads as it was written, field
// by field, and is written again to the letter.
TEST(ShowReportTest, AStoredLineKeepsItsFieldsAndItsLetters) {
  // Bars part the format mark, start, end, duration and entries. An entry has twelve fields, with
  // planned length before planned start and the name last; the pause has region id -1.
  const std::string stored =
      "R1|1766000000000|1766000020000|600.000|"
      "1,0,100.000,0.000,2,1766000001000,1.000,-0.250,15.500,1,0,One%2C live;"
      "-1,1,0.000,100.000,0,0,0.000,0.000,0.000,0,0,;"
      "3,0,100.000,100.000,0,0,0.000,0.000,0.000,0,1,Three";
  ShowReport report;
  ASSERT_TRUE(DecodeReport(stored, report));
  EXPECT_EQ(report.startWallMs, kStart);
  EXPECT_EQ(report.endWallMs, kStart + 20000);
  EXPECT_DOUBLE_EQ(report.durationSeconds, 600.0);
  ASSERT_EQ(report.entries.size(), 3u);
  const ReportEntry& first = report.entries[0];
  EXPECT_EQ(first.regionId, 1);
  EXPECT_FALSE(first.isPause);
  EXPECT_DOUBLE_EQ(first.plannedLength, 100.0);
  EXPECT_EQ(first.starts, 2);
  EXPECT_EQ(first.startWallMs, kStart + 1000);
  EXPECT_DOUBLE_EQ(first.startShowSeconds, 1.0);
  EXPECT_DOUBLE_EQ(first.delaySeconds, -0.25);
  EXPECT_DOUBLE_EQ(first.playedSeconds, 15.5);
  EXPECT_EQ(first.stops, 1);
  EXPECT_EQ(first.name, "One, live");
  EXPECT_TRUE(report.entries[1].isPause);
  EXPECT_DOUBLE_EQ(report.entries[1].plannedStart, 100.0);
  EXPECT_TRUE(report.entries[2].missing);
  EXPECT_EQ(report.entries[2].name, "Three");
  EXPECT_EQ(EncodeReport(report), stored);
}

TEST(ShowReportTest, ALineThatIsNotAReportIsRefused) {
  const std::string good = EncodeReport(Begun("1 2").report);
  // The cases break the mark, the count of parts or fields, a number or an escape. The one using
  // `find` turns the first entry's pause flag 0 into 2x; its + 2 skips the comma and the old
  // digit.
  const std::string bad[] = {
      "",
      "R2" + good.substr(2),
      good + "|",
      good.substr(0, good.rfind(',')),
      good + ";1,0,1.0",
      good + ",one field too many",
      "R1|x|0|0.000|",
      good.substr(0, good.find(',')) + ",2x" + good.substr(good.find(',') + 2),
      good + "%",
  };
  for (const std::string& text : bad) {
    ShowReport report;
    // A marker value, to show that a refused line leaves the caller's duration as it was.
    report.durationSeconds = 42.0;
    EXPECT_FALSE(DecodeReport(text, report)) << text;
    EXPECT_DOUBLE_EQ(report.durationSeconds, 42.0);
  }
  ShowReport empty;
  EXPECT_TRUE(DecodeReport(EncodeReport(ShowReport{}), empty));
  EXPECT_TRUE(empty.entries.empty());
}

TEST(ShowReportFileTest, TheFileGoesBesideTheProjectNamedAfterItAndTheEnd) {
  const CivilTime ended{2025, 12, 17, 21, 5, 59, 999};
  struct Case {
    const char* project;
    int attempt;
    const char* path;
  };
  // Just the last extension is cut, so .v2 stays, and a dot in a folder name does not count as
  // one. Seconds are dropped (21:05:59 gives 2105), attempt 1 adds no number, and a path without a
  // file name gives an empty result.
  const Case cases[] = {
      {"/shows/gig.rpp", 1, "/shows/gig-show-2025-12-17-2105.csv"},
      {"C:\\Shows\\Club Night.RPP", 1, "C:\\Shows\\Club Night-show-2025-12-17-2105.csv"},
      {"/shows.d/tour", 1, "/shows.d/tour-show-2025-12-17-2105.csv"},
      {"/shows/b\xC3\xBChne.v2.rpp", 3, "/shows/b\xC3\xBChne.v2-show-2025-12-17-2105-3.csv"},
      {"", 1, ""},
      {"/shows/", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportFilePath(c.project, ended, c.attempt), c.path) << c.project;
}

TEST(ShowReportFileTest, CalendarDates) {
  struct DateCase {
    std::int64_t ms;
    CivilTime expected;
  };
  // 2000 is a leap year although it ends a century. Before 1970 the division has to round down, so
  // that -1 falls on the last millisecond of the previous day.
  const DateCase dates[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0}},
      {951782400000 + 86399999, {2000, 2, 29, 23, 59, 59, 999}},
      {1766000000000, {2025, 12, 17, 19, 33, 20, 0}},
      {-1, {1969, 12, 31, 23, 59, 59, 999}},
  };
  for (const DateCase& d : dates) {
    const CivilTime t = CivilTimeAt(d.ms);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::vector<int>{d.expected.year, d.expected.month, d.expected.day, d.expected.hour,
                                d.expected.minute, d.expected.second, d.expected.millisecond}))
        << d.ms;
  }
}

TEST(ShowReportFileTest, TheCsvReadsBackRowByRow) {
  ShowRecorder recorder = Begun("1 P 2 9 3");
  recorder.report.entries[0].name = "One, \"the\" opener";
  Feed(recorder, {{0, ShowChangeKind::SongStarted, 0},
                  {100000, ShowChangeKind::SongFinished, 0},
                  {112500, ShowChangeKind::SongStarted, 2},
                  {150000, ShowChangeKind::OfferReplay, -1},
                  {155000, ShowChangeKind::Refused, 3},
                  {160000, ShowChangeKind::ShowEnded, 2}});
  CsvRows rows;
  // The offset of 3600000 ms is one hour, which turns the start's 19:33:20 into 20:33:20 in the
  // rows.
  ASSERT_TRUE(ReadCsv(ReportCsv(recorder.report, 3600000), rows));
  ASSERT_EQ(rows.size(), 6u);
  for (const auto& row : rows) EXPECT_EQ(row.size(), rows[0].size());
  EXPECT_EQ(rows[0][0], "Entry");
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "1", "1", "One, \"the\" opener", "played", "", "0.000",
                                               "0.000", "2025-12-17 20:33:20.000", "2025-12-17 20:33:20.000",
                                               "0.000", "100.000", "100.000", "0", "0"}));
  EXPECT_EQ(rows[2][3], "PAUSE");
  EXPECT_EQ(rows[2][4], "pause");
  EXPECT_EQ(rows[3][7], "112.500");
  // Planned at 100 s, as the pause takes no time, and started at 112.5 s.
  EXPECT_EQ(rows[3][10], "12.500");
  EXPECT_EQ(rows[3][13], "1");
  EXPECT_EQ(rows[4][4], "not reached");
  EXPECT_EQ(rows[4][5], "yes");
  EXPECT_EQ(rows[5][4], "not reached");
}

}  // namespace
