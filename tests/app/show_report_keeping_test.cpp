/*
 * Plays whole shows on a simulated clock and checks the report each leaves in three places: the
 * reports stored in the project, the summary on the FINISHED page and a CSV file beside the
 * project. The fixture saves the project in a temporary folder, and its setlist names a region
 * that does not exist, so every show has a song to pass over. A report comes into being when
 * EndTheShow() is called. Expected times are read from the test's own clock when an operation is
 * made and compared with the report within a tick or two.
 */
#include "support/app_access.h"
#include "app/show_report_keeping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "app/operations.h"
#include "show/report_store.h"
#include "show/show_state.h"
#include "support/csv_reader.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"
#include "support/stored_setlist.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kTickMs = 33;
// The length of a tick in seconds, used as the tolerance. A moment may be noticed up to one tick
// late, so a single time gets one tick, and a length between two moments gets two.
constexpr double kTick = kTickMs / 1000.0;

// Depending on the language standard, u8string() gives a std::string or a string of char8_t.
// Copying through the iterators works for both and keeps the bytes as they are.
std::string Utf8(const fs::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The report files in `folder`, by their UTF-8 names.
std::vector<std::string> ReportFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = Utf8(entry.path().filename());
    // The length test comes first because size() - 4 is unsigned and would wrap round for a
    // shorter name.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0) names.push_back(name);
  }
  // A directory is listed in no particular order; sorting lets the tests rely on positions.
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileText(const fs::path& path) {
  // Binary mode keeps line ends from being translated, so the text is what is on the disk.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// std::stod throws on an empty cell, so a missing number fails the test instead of reading as
// zero.
double Number(const std::string& text) { return std::stod(text); }

class ShowReportKeepingTest : public HostFixture {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    // The report's file name and folder are taken from this path: "gig.rpp" leads to a file
    // beginning with "gig-show-".
    host.Project().path = Utf8(folder.Path() / "gig.rpp");
    host.Project().tempo.SetBase(120.0, 4, 4);
    host.Project().AddRegion(1, "Opener", 0.0, 10.0);
    // The comma and the quotes are there on purpose: the CSV has to quote this name for it to come
    // back as one cell.
    host.Project().AddRegion(2, "Second, \"the\" hit", 10.0, 20.0);
    host.Project().AddRegion(4, "Closer", 30.0, 40.0);
    // Song 3's region is gone from the project.
    StoreSetlist(host.Project(), SetlistFrom("1 2 3 4"), 300.0);
    ASSERT_TRUE(LoadModule());
    Tick();
  }

  // Seconds since StartTheShow(), by the same wall clock that the fixture moves on. It is
  // meaningless before a show has been started.
  double ShowSeconds() const { return static_cast<double>(clock.wallMs - showStartMs) / 1000.0; }

  void StartTheShow() {
    ASSERT_EQ(StartShowFromTheTop(TheApp()), std::nullopt);
    showStartMs = clock.wallMs;
  }

  // One short show: the two first songs and the last, without a stop.
  void PlayAShortShow() {
    StartTheShow();
    // Half a second more than the opener's ten, so it has ended by itself when the next song is
    // asked for.
    RunMs(10500, kTickMs);
    PlayNextSong(TheApp());
    RunMs(2000, kTickMs);
    EndTheShow(TheApp());
  }

  ScopedTempFolder folder;
  std::int64_t showStartMs = 0;
};

// The band stops the opener and plays it again, the third song is missing and passed over, and the
// show ends during the last song: the report kept in the project and the CSV beside it both say so.
TEST_F(ShowReportKeepingTest, AShowWithAStopAReplayAndAMissingSongIsStoredAndWrittenAsItHappened) {
  StartTheShow();
  RunMs(4000, kTickMs);
  StopSong(TheApp());
  // Taken right after the stop, before the clock moves on; it is about 4 seconds and is used below
  // as the length of the first, broken-off playing.
  const double stoppedAt = ShowSeconds();
  RunMs(2000, kTickMs);
  ASSERT_EQ(PlayCurrentSong(TheApp()), std::nullopt);
  RunMs(10500, kTickMs);  // the opener plays to its end
  // The opener has run out by itself. That end must not count as a stop, which is why a single
  // stop is expected below.
  ASSERT_FALSE(TheShow().live.playing);
  ASSERT_EQ(PlayNextSong(TheApp()), std::nullopt);
  const double secondAt = ShowSeconds();
  RunMs(10500, kTickMs);
  RunMs(1000, kTickMs);
  // Song 3's region is not in the project: PLAY NEXT passes over it to the closer.
  ASSERT_EQ(PlayNextSong(TheApp()), std::nullopt);
  ASSERT_EQ(TheShow().setlist.currentIndex, 3);
  const double closerAt = ShowSeconds();
  RunMs(3000, kTickMs);
  EndTheShow(TheApp());
  const double endedAt = ShowSeconds();

  // What the project keeps.
  const std::vector<ShowReport> stored = LoadShowReports();
  ASSERT_EQ(stored.size(), 1u);
  const ShowReport& r = stored[0];
  ASSERT_EQ(r.entries.size(), 4u);
  EXPECT_NEAR(r.entries[0].startShowSeconds, 0.0, kTick);
  EXPECT_EQ(r.entries[0].stops, 1);
  EXPECT_EQ(Replays(r.entries[0]), 1);
  // Both playings add up, about 4 seconds until the stop and the full 10 of the replay, so roughly
  // 14. The two seconds of silence in between are left out.
  EXPECT_NEAR(r.entries[0].playedSeconds, stoppedAt + 10.0, 2 * kTick);
  EXPECT_NEAR(r.entries[1].startShowSeconds, secondAt, kTick);
  // By plan the second song starts when the opener's ten seconds are over. It really started after
  // about 4 + 2 + 10.5 = 16.5 seconds, a delay of some 6.5.
  EXPECT_NEAR(r.entries[1].delaySeconds, secondAt - 10.0, kTick);
  EXPECT_NEAR(r.entries[1].playedSeconds, 10.0, 2 * kTick);
  EXPECT_TRUE(r.entries[2].missing);
  EXPECT_EQ(OutcomeOf(r, 2), EntryOutcome::PassedOver);
  EXPECT_NEAR(r.entries[3].startShowSeconds, closerAt, kTick);
  EXPECT_NEAR(r.entries[3].playedSeconds, endedAt - closerAt, 2 * kTick);
  EXPECT_NEAR(static_cast<double>(r.endWallMs - r.startWallMs) / 1000.0, endedAt, kTick);

  // What the FINISHED page shows.
  const FinishedReport& finished = TheInterface().finished;
  ASSERT_TRUE(finished.present);
  EXPECT_TRUE(finished.stored);
  // The missing song counts as planned but not as played, hence three of four.
  EXPECT_EQ(finished.summary.songsPlayed, 3);
  EXPECT_EQ(finished.summary.songsPlanned, 4);
  EXPECT_EQ(finished.summary.largestDelayEntry, 3);
  EXPECT_EQ(finished.file, ReportFileState::Written);

  // The CSV beside the project, read back with a CSV reader.
  const std::vector<std::string> files = ReportFiles(folder.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("gig-show-", 0), 0u);
  EXPECT_EQ(Utf8(folder.Path() / files[0]), finished.filePath);
  CsvRows rows;
  ASSERT_TRUE(ReadCsv(FileText(folder.Path() / files[0]), rows));
  // One row of headings and one for each of the four entries, the one passed over included.
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string>& header = rows[0];
  // Finds a column by its heading, so the order of columns is free. A heading that is not there
  // gives header.size(), one past the last cell.
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t outcome = column("Outcome");
  const std::size_t actual = column("Actual start (show s)");
  const std::size_t played = column("Length played (s)");
  ASSERT_LT(played, header.size());
  EXPECT_EQ(rows[1][outcome], "played");
  EXPECT_EQ(rows[1][column("Stops")], "1");
  EXPECT_EQ(rows[1][column("Re-plays")], "1");
  EXPECT_NEAR(Number(rows[1][played]), stoppedAt + 10.0, 2 * kTick);
  EXPECT_EQ(rows[2][column("Name")], "Second, \"the\" hit");
  EXPECT_NEAR(Number(rows[2][actual]), secondAt, kTick);
  EXPECT_NEAR(Number(rows[2][column("Delay (s)")]), secondAt - 10.0, kTick);
  EXPECT_EQ(rows[3][outcome], "passed over");
  EXPECT_EQ(rows[3][column("Region missing")], "yes");
  // A song that never started has an empty cell here; a zero would read as a start at the top of
  // the show.
  EXPECT_EQ(rows[3][actual], "");
  EXPECT_NEAR(Number(rows[4][actual]), closerAt, kTick);
  EXPECT_NE(host.ConsoleText().find("Gigbolt: show report written to " + finished.filePath),
            std::string::npos);
}

TEST_F(ShowReportKeepingTest, WhereTheFileGoesDependsOnTheProjectAndAFailureIsReported) {
  struct Case {
    const char* what;
    std::string projectPath;
    ReportFileState state;
    const char* console;
  };
  const Case cases[] = {
      {"never saved", "", ReportFileState::NotSaved, "the project has never been saved"},
      {"folder gone", Utf8(folder.Path() / "gone" / "gig.rpp"), ReportFileState::Failed,
       "the show report could not be written to"},
      {"non-ASCII name", Utf8(folder.Path() / fs::u8path("B\xC3\xBChne.rpp")), ReportFileState::Written,
       "show report written to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.SetProjectPath(c.projectPath);
    Tick();  // a saved-as project is another project: the module follows it
    // Cleared before each show, so that the message found below belongs to this case and not to an
    // earlier one.
    host.ClearConsole();
    PlayAShortShow();
    const FinishedReport& finished = TheInterface().finished;
    ASSERT_TRUE(finished.present);
    // Keeping the report in the project does not depend on the file: it succeeds even where no CSV
    // could be written.
    EXPECT_TRUE(finished.stored);
    EXPECT_EQ(finished.file, c.state);
    EXPECT_NE(host.ConsoleText().find(c.console), std::string::npos) << host.ConsoleText();
  }
  // Of the three shows only the last leaves a CSV in this folder, named after its project with the
  // non-ASCII letter kept.
  const std::vector<std::string> files = ReportFiles(folder.Path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("B\xC3\xBChne-show-", 0), 0u);
}

TEST_F(ShowReportKeepingTest, ASecondShowEndingInTheSameMinuteGetsAFileOfItsOwn) {
  // Each short show lasts 12.5 seconds. Begun at the start of a minute, the two end after about
  // 12.5 and 25 seconds, within the same minute, and so want the same file name.
  clock.wallMs -= clock.wallMs % 60000;  // the start of a minute
  PlayAShortShow();
  PlayAShortShow();
  const std::vector<std::string> files = ReportFiles(folder.Path());
  ASSERT_EQ(files.size(), 2u);
  // "-" sorts before ".": the second show's file comes first.
  EXPECT_EQ(files[1].substr(0, files[1].size() - 4) + "-2.csv", files[0]);
}

TEST_F(ShowReportKeepingTest, AFileAlreadyThereIsNeverOverwritten) {
  // Starts at a full minute again, so that the second show wants the very name that is already
  // taken.
  clock.wallMs -= clock.wallMs % 60000;
  PlayAShortShow();
  const std::vector<std::string> first = ReportFiles(folder.Path());
  ASSERT_EQ(first.size(), 1u);
  const fs::path taken = folder.Path() / first[0];
  { std::ofstream(taken, std::ios::binary | std::ios::trunc) << "the band's own notes"; }
  PlayAShortShow();
  EXPECT_EQ(FileText(taken), "the band's own notes");
  // The second show still gets its report, under another name beside the file it left alone.
  EXPECT_EQ(ReportFiles(folder.Path()).size(), 2u);
}

TEST_F(ShowReportKeepingTest, TheProjectKeepsTheLastTenShowsNewestFirst) {
  for (int show = 1; show <= kKeptShowReports + 2; ++show) {
    ShowReport report;
    // Small made-up times that serve to tell the reports apart: report n starts at n.
    report.startWallMs = show;
    report.endWallMs = show + 1;
    ASSERT_TRUE(StoreShowReport(report));
  }
  const std::vector<ShowReport> kept = LoadShowReports();
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(kKeptShowReports));
  // Twelve reports were stored, so the newest has start 12 and comes first. The last one kept is
  // 12 - 9 = 3, and the reports with 1 and 2 have been dropped.
  for (int i = 0; i < kKeptShowReports; ++i) EXPECT_EQ(kept[static_cast<std::size_t>(i)].startWallMs, 12 - i);
}

TEST_F(ShowReportKeepingTest, AShowLeftWithoutEndingLeavesNoReport) {
  StartTheShow();
  RunMs(2000, kTickMs);
  StopSong(TheApp());
  // Leaves the show without EndTheShow(), so no report may be made of it.
  ExitMode(TheApp());
  RunMs(200, kTickMs);
  StartTheShow();
  RunMs(1000, kTickMs);
  EndTheShow(TheApp());
  const std::vector<ShowReport> kept = LoadShowReports();
  ASSERT_EQ(kept.size(), 1u);
  // The stop belongs to the abandoned show and must not be carried into the next one's report.
  // Ending the show while the opener still plays is not counted as a stop either.
  EXPECT_EQ(kept[0].entries[0].stops, 0);
  EXPECT_EQ(kept[0].entries[0].starts, 1);
}

}  // namespace
