// What the practise and sound-check pages say: the song, start and stop choosers with their item data, the
// list of the song's markers, which marker to highlight while playing, and what a track row shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "project/markers.h"
#include "project/tracks.h"
#include "ui/text_format.h"

class AppState;

// The song chooser: one entry per region (item data = region number) and the entry to select. `regionId` is
// the song to keep as the practise song: the wanted one when a region has it, else the first region's number;
// with no regions the wanted one unchanged and `selected` -1.
struct PractiseSongChoices {
  std::vector<ChooserEntry> entries;
  int selected = -1;
  int regionId = -1;
};
PractiseSongChoices ComposePractiseSongChoices(const std::vector<Region>& regions, int wantedRegionId);

// "hh:mm:ss - name" of a marker, its time counted from the region start; "Marker" stands in for an empty
// name.
std::string MarkerEntryText(const ProjectMarker& marker, double regionStart);

// The start and stop choosers and the markers list for one song. "START OF SONG" is offered unless the first
// marker sits on the region start (within 1e-6 s); "END OF SONG" always heads the stop chooser; a song
// without markers lists "(NO MARKERS IN SONG)". The selections are the entries whose data equal the stored
// choices, else entry 0; the stored choices themselves stay as they are. Without a region everything is empty
// and both selections are -1.
struct PractiseMarkerChoices {
  std::vector<ChooserEntry> start;
  std::vector<ChooserEntry> stop;
  std::vector<std::string> markerTexts;
  int startSelected = -1;
  int stopSelected = -1;
};
PractiseMarkerChoices ComposePractiseMarkerChoices(const Region* region,
                                                   const std::vector<ProjectMarker>& markers, int startChoice,
                                                   int stopChoice);

// The whole chooser refresh: the song chooser for `wantedRegionId`, then the markers of the song it settles
// on. `markersOf` is asked only when that song's region exists.
struct PractiseChoices {
  PractiseSongChoices songs;
  PractiseMarkerChoices markers;
};
PractiseChoices ComposePractiseChoices(const std::vector<Region>& regions, int wantedRegionId,
                                       int startChoice, int stopChoice, const MarkerLister& markersOf);
// The same for the interface's practise selection, from the host's regions and markers. The caller stores
// songs.regionId as the practise song.
PractiseChoices CurrentPractiseChoices(const AppState& app);

// The marker row to highlight at `position`: walking the markers in list order while position + 0.5 ms
// reaches them, the last one reached; the walk ends at the first marker beyond. -1 when the first is already
// beyond.
int MarkerHighlightIndex(const std::vector<ProjectMarker>& markers, double position);
// The row for the interface's practise song: -1 unless playing and the song's region exists.
int CurrentMarkerHighlight(const AppState& app, bool playing, double position);

// What one row of the sound-check track list shows.
struct TrackRowData {
  std::string name;
  int nameIndent = 0;    // pixels: 22 per folder level, shifting the name right of its usual place
  bool primary = false;  // the first row, whose name stands out
  bool muted = false;
  bool soloed = false;
};
inline constexpr const char* kMuteCaption = "M";
inline constexpr const char* kSoloCaption = "S";
// Nothing for an index outside the rows.
std::optional<TrackRowData> ComposeTrackRow(const std::vector<BackingTrackRow>& rows, int index);
