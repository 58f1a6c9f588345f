/*
 * Turns regions, markers and stored choices into what the practise and sound-check pages show. The
 * Compose functions work only on what they are passed; the Current functions open a view of the
 * project at the tick's reading and feed them from it and the interface state. The song is settled
 * first, because the start, stop and marker lists belong to whichever region that step ends on.
 * Nothing here writes back to the interface state.
 */
#include "ui/practise_texts.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "app/interface_state.h"

namespace {

// A first marker this close to the region start already is the start of the song.
constexpr double kOnRegionStart = 1e-6;
// A marker counts as reached this little before the play position gets there.
constexpr double kHighlightLead = 0.0005;
constexpr int kIndentPerLevel = 22;
// Deeper than any real folder tree; keeps the pixel offset of a corrupt depth finite.
constexpr int kMaxIndentLevel = 1000;

// Entry 0 covers a stored choice the list no longer offers: marker index 5 in a song with three
// markers selects the first entry. Only an empty list gives -1.
int SelectByData(const std::vector<ChooserEntry>& entries, int data) {
  if (entries.empty()) return -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].data == data) return static_cast<int>(i);
  return 0;
}

}  // namespace

PractiseSongChoices ComposePractiseSongChoices(const std::vector<Region>& regions, int wantedRegionId) {
  PractiseSongChoices songs;
  int wanted = wantedRegionId;
  if (wanted < 0 && !regions.empty()) wanted = regions.front().id;
  for (const Region& region : regions) {
    // The size before the push is the index this entry is about to get. Testing `selected` first
    // keeps the earliest entry if a number occurs twice.
    if (songs.selected < 0 && region.id == wanted) songs.selected = static_cast<int>(songs.entries.size());
    songs.entries.push_back(ChooserEntry{RegionEntryText(region), region.id});
  }
  // The wanted region is gone, so selection and number move to the first region together: wanting
  // 9 among regions 4 and 7 gives entry 0 and number 4.
  if (songs.selected < 0 && !regions.empty()) {
    songs.selected = 0;
    wanted = regions.front().id;
  }
  songs.regionId = regions.empty() ? wantedRegionId : wanted;
  return songs;
}

std::string MarkerEntryText(const ProjectMarker& marker, double regionStart) {
  return FormatHms(marker.position - regionStart) + " - " +
         (marker.name.empty() ? std::string("Marker") : marker.name);
}

PractiseMarkerChoices ComposePractiseMarkerChoices(const Region* region,
                                                   const std::vector<ProjectMarker>& markers, int startChoice,
                                                   int stopChoice) {
  PractiseMarkerChoices choices;
  if (region == nullptr) return choices;
  if (markers.empty()) {
    choices.markerTexts.push_back("(NO MARKERS IN SONG)");
    choices.start.push_back(ChooserEntry{"START OF SONG", kStartOfSongChoice});
  } else if (std::fabs(markers.front().position - region->start) > kOnRegionStart) {
    choices.start.push_back(ChooserEntry{"START OF SONG", kStartOfSongChoice});
  }
  choices.stop.push_back(ChooserEntry{"END OF SONG", kEndOfSongChoice});
  // Item data is the index in `markers`, not the row in the chooser: below "START OF SONG" the
  // first marker is row 1 with data 0.
  for (std::size_t i = 0; i < markers.size(); ++i) {
    std::string text = MarkerEntryText(markers[i], region->start);
    choices.start.push_back(ChooserEntry{text, static_cast<int>(i)});
    choices.stop.push_back(ChooserEntry{text, static_cast<int>(i)});
    choices.markerTexts.push_back(std::move(text));
  }
  choices.startSelected = SelectByData(choices.start, startChoice);
  choices.stopSelected = SelectByData(choices.stop, stopChoice);
  return choices;
}

PractiseChoices ComposePractiseChoices(const std::vector<Region>& regions, int wantedRegionId,
                                       int startChoice, int stopChoice, const MarkerLister& markersOf) {
  PractiseChoices choices;
  choices.songs = ComposePractiseSongChoices(regions, wantedRegionId);
  const Region* region = FindRegionIn(regions, choices.songs.regionId);
  if (region == nullptr) return choices;
  const std::vector<ProjectMarker> markers = markersOf ? markersOf(*region) : std::vector<ProjectMarker>();
  choices.markers = ComposePractiseMarkerChoices(region, markers, startChoice, stopChoice);
  return choices;
}

PractiseChoices CurrentPractiseChoices(const AppState& app) {
  const ScopedProjectView view(app.project.reading);
  // The lambda holds `view` by reference, so it must not outlive this call.
  return ComposePractiseChoices(view.Regions(), app.ui.practiseRegionId, app.ui.practiseStartChoice,
                                app.ui.practiseStopChoice,
                                [&view](const Region& region) { return view.MarkersIn(region); });
}

int MarkerHighlightIndex(const std::vector<ProjectMarker>& markers, double position) {
  // With markers at 10, 20 and 30, position 19.9996 plus the lead is 20.0001, which gives row 1.
  // Stopping at the first marker beyond relies on the list being in position order.
  int reached = -1;
  for (std::size_t i = 0; i < markers.size() && position + kHighlightLead >= markers[i].position; ++i)
    reached = static_cast<int>(i);
  return reached;
}

int CurrentMarkerHighlight(const AppState& app, bool playing, double position) {
  if (!playing) return -1;
  const ScopedProjectView view(app.project.reading);
  const Region* region = view.Find(app.ui.practiseRegionId);
  if (region == nullptr) return -1;
  return MarkerHighlightIndex(view.MarkersIn(*region), position);
}

std::optional<TrackRowData> ComposeTrackRow(const std::vector<BackingTrackRow>& rows, int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return std::nullopt;
  const BackingTrackRow& row = rows[static_cast<std::size_t>(index)];
  TrackRowData data;
  data.name = row.name;
  // Depth 3 gives 66 pixels; a negative depth gives 0.
  data.nameIndent = kIndentPerLevel * std::clamp(row.indentLevel, 0, kMaxIndentLevel);
  data.primary = index == 0;
  data.muted = row.muted;
  data.soloed = row.soloed;
  return data;
}
