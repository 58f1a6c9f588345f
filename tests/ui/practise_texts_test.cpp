#include "support/app_access.h"
#include "ui/practise_texts.h"

#include <gtest/gtest.h>

#include "app/interface_state.h"
#include "support/module_host_fixture.h"

namespace {

// The returned region id is the song really selected: a wanted song 7 that is not there becomes
// the first entry, place 0 and region 3. An unnamed region is listed as "Song" with its length,
// here 315 - 90 = 225 seconds or 03:45.
TEST(PractiseSongChooser, KeepsTheWantedSongOrFallsBackToTheFirst) {
  const std::vector<Region> regions = {{3, "Opener", 0.0, 90.0}, {5, "", 90.0, 315.0}};
  const std::vector<ChooserEntry> entries = {{"Opener - 01:30", 3}, {"Song - 03:45", 5}};
  const struct {
    const char* name;
    int wanted;
    int selected;
    int regionId;
  } cases[] = {
      {"none chosen yet", -1, 0, 3},
      {"second song", 5, 1, 5},
      {"a song no longer in the project", 7, 0, 3},
  };
  for (const auto& c : cases) {
    const PractiseSongChoices songs = ComposePractiseSongChoices(regions, c.wanted);
    EXPECT_EQ(songs.entries, entries) << c.name;
    EXPECT_EQ(songs.selected, c.selected) << c.name;
    EXPECT_EQ(songs.regionId, c.regionId) << c.name;
  }
  const PractiseSongChoices empty = ComposePractiseSongChoices({}, 7);
  EXPECT_TRUE(empty.entries.empty());
  EXPECT_EQ(empty.selected, -1);
  EXPECT_EQ(empty.regionId, 7);  // a project without regions keeps the stored song
}

// Marker times count from the region's start, not the project's: 130.0 - 100.0 gives 00:00:30 and
// 170.0 - 100.0 gives 00:01:10. A marker without a name is listed as "Marker".
TEST(PractiseMarkerChooser, MarkersThirtyAndSeventySecondsIn) {
  const Region song{3, "Opener", 100.0, 200.0};
  const std::vector<ProjectMarker> markers = {{"Verse", 130.0, 1, 0}, {"", 170.0, 2, 0}};
  const PractiseMarkerChoices c = ComposePractiseMarkerChoices(&song, markers, -2, -1);
  const std::vector<std::string> texts = {"00:00:30 - Verse", "00:01:10 - Marker"};
  const std::vector<ChooserEntry> start = {{"START OF SONG", -2}, {texts[0], 0}, {texts[1], 1}};
  const std::vector<ChooserEntry> stop = {{"END OF SONG", -1}, {texts[0], 0}, {texts[1], 1}};
  EXPECT_EQ(c.markerTexts, texts);
  EXPECT_EQ(c.start, start);
  EXPECT_EQ(c.stop, stop);
  EXPECT_EQ(c.startSelected, 0);
  EXPECT_EQ(c.stopSelected, 0);
}

// A marker on the region's start makes the extra entry needless, as both would start at the same
// place. Half a millionth of a second to either side still counts as on the start, and a
// hundred-thousandth does not.
TEST(PractiseMarkerChooser, StartOfSongOnlyWhenTheFirstMarkerIsNotOnTheRegionStart) {
  const Region song{3, "Opener", 100.0, 200.0};
  const struct {
    double firstMarker;
    bool startOfSong;
  } cases[] = {{100.0, false}, {100.0000005, false}, {99.9999995, false}, {100.00001, true}, {150.0, true}};
  for (const auto& c : cases) {
    const PractiseMarkerChoices choices =
        ComposePractiseMarkerChoices(&song, {{"A", c.firstMarker, 1, 0}, {"B", 180.0, 2, 0}}, -2, -1);
    // Stops the test here if the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(choices.start.empty());
    EXPECT_EQ(choices.start.front().data == kStartOfSongChoice, c.startOfSong) << c.firstMarker;
    EXPECT_EQ(choices.start.size(), c.startOfSong ? 3u : 2u) << c.firstMarker;
  }
}

// The placeholder belongs to the marker list alone. It must not appear in the choosers, where it
// would look like a marker that can be picked.
TEST(PractiseMarkerChooser, ASongWithoutMarkers) {
  const Region song{3, "Opener", 100.0, 200.0};
  const PractiseMarkerChoices c = ComposePractiseMarkerChoices(&song, {}, -2, -1);
  EXPECT_EQ(c.markerTexts, std::vector<std::string>{"(NO MARKERS IN SONG)"});
  EXPECT_EQ(c.start, (std::vector<ChooserEntry>{{"START OF SONG", -2}}));
  EXPECT_EQ(c.stop, (std::vector<ChooserEntry>{{"END OF SONG", -1}}));
}

// Marker A lies on the region's start, so the start list holds only the two markers while the stop
// list has END OF SONG in front. The stored value 1 is therefore place 1 in the first and place 2
// in the second. A value that is not offered selects place 0.
TEST(PractiseMarkerChooser, StoredChoicesSelectTheirEntryElseTheFirst) {
  const Region song{3, "Opener", 100.0, 200.0};
  const std::vector<ProjectMarker> onStart = {{"A", 100.0, 1, 0}, {"B", 150.0, 2, 0}};
  const struct {
    const char* name;
    int start;
    int stop;
    int startSelected;
    int stopSelected;
  } cases[] = {
      {"second marker both ways", 1, 1, 1, 2},
      {"start of song not offered", -2, -1, 0, 0},
      {"markers since deleted", 5, 7, 0, 0},
  };
  for (const auto& c : cases) {
    const PractiseMarkerChoices choices = ComposePractiseMarkerChoices(&song, onStart, c.start, c.stop);
    EXPECT_EQ(choices.startSelected, c.startSelected) << c.name;
    EXPECT_EQ(choices.stopSelected, c.stopSelected) << c.name;
  }
  // Without a song nothing is offered, though markers are passed in, and -1 says that there is no
  // entry to select.
  const PractiseMarkerChoices none = ComposePractiseMarkerChoices(nullptr, onStart, -2, -1);
  EXPECT_TRUE(none.start.empty() && none.stop.empty() && none.markerTexts.empty());
  EXPECT_EQ(none.startSelected, -1);
  EXPECT_EQ(none.stopSelected, -1);
}

// A marker counts as reached slightly early: 9.9996 is enough for the one at 10.0, but 9.999 is
// not. List order matters here, unlike in CurrentSectionIndex, which goes by position.
TEST(MarkerHighlight, WalksWhileReachedAndStopsAtTheFirstBeyond) {
  const std::vector<ProjectMarker> markers = {{"A", 10.0, 1, 0}, {"B", 20.0, 2, 0}, {"C", 30.0, 3, 0}};
  const struct {
    double position;
    int index;
  } cases[] = {{5.0, -1}, {9.999, -1}, {9.9996, 0}, {10.0, 0}, {25.0, 1}, {100.0, 2}};
  for (const auto& c : cases) EXPECT_EQ(MarkerHighlightIndex(markers, c.position), c.index) << c.position;
  // A marker further down that lies earlier is not reached once the walk has stopped.
  EXPECT_EQ(MarkerHighlightIndex({{"A", 10.0, 1, 0}, {"B", 50.0, 2, 0}, {"C", 20.0, 3, 0}}, 30.0), 0);
  EXPECT_EQ(MarkerHighlightIndex({}, 30.0), -1);
}

// The indent is 22 per level of the last field, so level 2 gives 44, and a negative level is held
// at 0. Only the first row is primary. An index outside the list, on either side, gives no row.
TEST(TrackRows, FolderIndentationAndTheFirstRow) {
  const std::vector<BackingTrackRow> rows = {{"Drums", false, false, 0, 1, 0},
                                             {"Kick", true, false, 1, 0, 1},
                                             {"Snare", false, true, 2, -1, 2},
                                             {"Odd", false, false, 3, 0, -3}};
  const struct {
    int index;
    int indent;
    bool primary;
    bool muted;
    bool soloed;
  } cases[] = {{0, 0, true, false, false},
               {1, 22, false, true, false},
               {2, 44, false, false, true},
               {3, 0, false, false, false}};
  for (const auto& c : cases) {
    const std::optional<TrackRowData> row = ComposeTrackRow(rows, c.index);
    ASSERT_TRUE(row) << c.index;
    EXPECT_EQ(row->name, rows[static_cast<std::size_t>(c.index)].name);
    EXPECT_EQ(row->nameIndent, c.indent) << c.index;
    EXPECT_EQ(row->primary, c.primary) << c.index;
    EXPECT_EQ(row->muted, c.muted) << c.index;
    EXPECT_EQ(row->soloed, c.soloed) << c.index;
  }
  EXPECT_FALSE(ComposeTrackRow(rows, -1));
  EXPECT_FALSE(ComposeTrackRow(rows, 4));
}

// Both markers lie inside Opener, which leaves Ballad as a song without markers.
class PractiseTextsFromHost : public ModuleHostFixture {
 protected:
  void SetUp() override {
    ModuleHostFixture::SetUp();
    host.Project().AddRegion(3, "Opener", 100.0, 200.0);
    host.Project().AddMarker(1, "Verse", 130.0);
    host.Project().AddMarker(2, "Chorus", 170.0);
    host.Project().AddRegion(5, "Ballad", 200.0, 400.0);
  }
};

// Verse is 30 seconds into the song, so START OF SONG is offered and pushes the markers down by
// one: the stored start 1 is place 2, and the stored stop 0 is place 1.
TEST_F(PractiseTextsFromHost, ChoicesForTheStoredSelection) {
  TheInterface().practiseRegionId = 3;
  TheInterface().practiseStartChoice = 1;
  TheInterface().practiseStopChoice = 0;
  const PractiseChoices c = CurrentPractiseChoices(TheApp());
  EXPECT_EQ(c.songs.selected, 0);
  EXPECT_EQ(c.songs.regionId, 3);
  EXPECT_EQ(c.markers.markerTexts, (std::vector<std::string>{"00:00:30 - Verse", "00:01:10 - Chorus"}));
  EXPECT_EQ(c.markers.startSelected, 2);
  EXPECT_EQ(c.markers.stopSelected, 1);

  // Only the song changes; the stored start and stop still name Opener's markers, which Ballad
  // does not have.
  TheInterface().practiseRegionId = 5;
  const PractiseChoices ballad = CurrentPractiseChoices(TheApp());
  EXPECT_EQ(ballad.songs.selected, 1);
  EXPECT_EQ(ballad.markers.markerTexts, std::vector<std::string>{"(NO MARKERS IN SONG)"});
}

// At 171.0 Chorus at 170.0 has been reached, and at 120.0 no marker has. A stopped transport or a
// region id the project lacks gives -1 whatever the position.
TEST_F(PractiseTextsFromHost, HighlightOnlyWhilePlayingAnExistingSong) {
  TheInterface().practiseRegionId = 3;
  EXPECT_EQ(CurrentMarkerHighlight(TheApp(), true, 171.0), 1);
  EXPECT_EQ(CurrentMarkerHighlight(TheApp(), true, 120.0), -1);
  EXPECT_EQ(CurrentMarkerHighlight(TheApp(), false, 171.0), -1);
  TheInterface().practiseRegionId = 8;
  EXPECT_EQ(CurrentMarkerHighlight(TheApp(), true, 171.0), -1);
}

}  // namespace
