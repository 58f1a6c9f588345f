/*
 * Composes the texts and rows of the live page. The Compose functions work only on what they are
 * given, while their Current counterparts fetch the same inputs from the app state, the project or
 * the clock and pass them on. Positions come from the last snapshot rather than from the host, so
 * title and tempo texts made between two ticks refer to the same moment.
 */
#include "ui/live_texts.h"

#include <charconv>
#include <cmath>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "project/transport.h"
#include "show/show_state.h"
#include "ui/text_format.h"

namespace {

std::string FixedText(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // Reached when the text would not fit the buffer, as with a huge value.
  if (result.ec != std::errc()) return "--";
  return std::string(buffer, result.ptr);
}

}  // namespace

// The markers need not be sorted: the one with the greatest position not after `position` wins,
// and of equals the later in the list. Markers at 10, 30 and 20 with position 25 give index 2;
// before the first marker the result is -1.
int CurrentSectionIndex(const std::vector<ProjectMarker>& markers, double position) {
  int chosen = -1;
  for (int i = 0; i < static_cast<int>(markers.size()); ++i) {
    const double p = markers[static_cast<std::size_t>(i)].position;
    if (p <= position && (chosen < 0 || p >= markers[static_cast<std::size_t>(chosen)].position)) chosen = i;
  }
  return chosen;
}

// Falls back step by step: "-" without a valid current entry, the pause title, then the song title
// alone. The markers are asked for only when the region exists and a section is wanted, and an
// unnamed section adds nothing.
std::string ComposeItemTitle(const Setlist* setlist, const std::vector<Region>& regions, bool showSection,
                             double position, const MarkerLister& markersOf) {
  if (setlist == nullptr || setlist->currentIndex < 0 ||
      setlist->currentIndex >= static_cast<int>(setlist->items.size()))
    return "-";
  const SetlistItem& item = setlist->items[static_cast<std::size_t>(setlist->currentIndex)];
  if (item.isPause) return kPauseTitle;
  const Region* region = FindRegionIn(regions, item.regionId);
  std::string title = SongTitle(region, item.regionId);
  if (region == nullptr || !showSection || !markersOf) return title;
  const std::vector<ProjectMarker> markers = markersOf(*region);
  const int section = CurrentSectionIndex(markers, position);
  if (section >= 0 && !markers[static_cast<std::size_t>(section)].name.empty())
    title += " - " + markers[static_cast<std::size_t>(section)].name;
  return title;
}

std::string CurrentItemTitle(const AppState& app) {
  const bool showSection = app.ui.showMarkerNames && IsLivePage(app.ui.page);
  // The view has to live until the title is composed, since both the regions and the lambda, which
  // holds it by reference, use it.
  const ScopedProjectView view(app.project.reading);
  return ComposeItemTitle(&app.show.setlist, view.Regions(), showSection,
                          showSection ? app.ui.snapshot.hostPosition : 0.0,
                          [&view](const Region& region) { return view.MarkersIn(region); });
}

// `playing` counts only while LIVE; in the other states the text stays the same even if something
// plays.
std::string LiveStatusText(ShowStatus status, bool playing) {
  switch (status) {
    case ShowStatus::LIVE:
      return playing ? "PLAYING" : "STOPPED";
    case ShowStatus::FINISHED:
      return "SHOW FINISHED";
    default:
      return "SHOW READY";
  }
}

std::string DelayText(bool hasDelay, double delaySeconds) {
  return hasDelay ? "DELAY  " + FormatHms(delaySeconds) : std::string();
}

std::string ShowTimeLine(double elapsedSeconds, bool withTempo, const std::string& timeSignature,
                         const std::string& bpm) {
  std::string line = "Show Time: " + FormatHms(elapsedSeconds);
  if (withTempo) {
    line += "      |      Time Signature: ";
    line += timeSignature.empty() ? "--" : timeSignature;
    line += "      |      BPM: ";
    line += bpm.empty() ? "--" : bpm;
  }
  return line;
}

std::string TimeSignatureText(const TimeSignature& sig) {
  if (!sig.valid) return "--";
  return std::to_string(sig.numerator) + "/" + std::to_string(sig.denominator);
}

std::string BpmText(double tempo) {
  // A tempo within 0.01 of a whole number is shown without decimals: 120.004 gives "120", while
  // 119.5 gives "119.50".
  return FixedText(tempo, std::fabs(tempo - std::round(tempo)) < 0.01 ? 0 : 2);
}

// Only fields set here are meant to change. With a valid signature both are; without one, each
// gets a text only if its cache is still empty.
TempoTextUpdate ComposeTempoTexts(const TimeSignature& sig, bool timeSignatureCacheEmpty, bool bpmCacheEmpty,
                                  double dividedBpm) {
  TempoTextUpdate update;
  if (sig.valid) {
    update.timeSignature = TimeSignatureText(sig);
    update.bpm = BpmText(sig.tempo);
    return update;
  }
  // A failed lookup after a good one keeps the last texts on screen.
  if (timeSignatureCacheEmpty) update.timeSignature = "--";
  if (bpmCacheEmpty)
    update.bpm = dividedBpm > 0.0 && std::isfinite(dividedBpm) ? FixedText(dividedBpm, 0) : "--";
  return update;
}

TempoTextUpdate CurrentTempoTexts(const AppState& app, bool timeSignatureCacheEmpty, bool bpmCacheEmpty) {
  const double position = app.ui.snapshot.hostPosition;
  const TimeSignature sig = GetTimeSignatureAt(position);
  double dividedBpm = 0.0;
  // Looked up only when ComposeTempoTexts would use it; in other cases 0 is passed and never read.
  if (!sig.valid && bpmCacheEmpty) dividedBpm = DividedBpmAt(position);
  return ComposeTempoTexts(sig, timeSignatureCacheEmpty, bpmCacheEmpty, dividedBpm);
}

// A row's place equals its index in the setlist, pauses included, and the current and played marks
// go by that index. The shown number counts songs only, so the two drift apart after the first
// pause.
std::vector<LiveRowData> ComposeLiveRows(const Setlist* setlist, const std::vector<Region>& regions,
                                         const PlayedSet& played) {
  std::vector<LiveRowData> rows;
  if (setlist == nullptr) return rows;
  std::uint64_t songs = 0;
  for (std::size_t i = 0; i < setlist->items.size(); ++i) {
    const SetlistItem& item = setlist->items[i];
    const int index = static_cast<int>(i);
    LiveRowData row;
    row.isPause = item.isPause;
    row.autoStart = item.autoStart;
    row.current = index == setlist->currentIndex;
    if (item.isPause) {
      row.title = kPauseTitle;
    } else {
      const Region* region = FindRegionIn(regions, item.regionId);
      row.number = ++songs;
      row.title = SongTitle(region, item.regionId);
      // A missing region shows a length of zero; the `missing` flag tells it from a really empty
      // one.
      row.duration = FormatMmSs(region != nullptr ? RegionLength(*region) : 0.0);
      row.played = played.count(index) != 0;
      row.missing = region == nullptr;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<LiveRowData> CurrentLiveRows(const AppState& app) {
  const ScopedProjectView view(app.project.reading);
  return ComposeLiveRows(&app.show.setlist, view.Regions(), app.ui.playedSet);
}

std::string LiveRowTitleText(const LiveRowData& row) {
  return row.autoStart ? "\xE2\x86\xB3 " + row.title : row.title;
}

std::optional<AutoStartBanner> ComposeAutoStartBanner(bool enabled, int hour, int minute,
                                                      const platform::TimeOfDay& now) {
  // An hour or minute out of range counts as no time set, so there is no banner.
  if (!enabled || hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  const int target = hour * 3600 + minute * 60;
  const int current = now.hour * 3600 + now.minute * 60 + now.second;
  // Inside the minute itself the show is being started; a time earlier than that is tomorrow's.
  if (current >= target && current < target + 60) return std::nullopt;
  // With a target of 20:00 (72000 s), 19:59:30 leaves 30 s. At 21:00 (75600 s) it is 72000 + 86400
  // - 75600 = 82800 s, or 23 hours. The last second of the target minute is excluded above, so the
  // countdown begins again at 20:01:00.
  const int d = target > current ? target - current : target + 24 * 3600 - current;
  AutoStartBanner banner;
  banner.scheduled = "AUTO-START SCHEDULED FOR ";
  banner.scheduled += ZeroPadded(hour, 2);
  banner.scheduled += ':';
  banner.scheduled += ZeroPadded(minute, 2);
  banner.countdown = "STARTS IN " + FormatHms(d);
  return banner;
}

// Empty when there is no banner, be it switched off, out of range or within the starting minute.
std::string CurrentAutoStartBannerText(const AppState& app) {
  const std::optional<AutoStartBanner> banner =
      ComposeAutoStartBanner(app.ui.autoStartEnabled, app.ui.autoStartHour, app.ui.autoStartMinute,
                             platform::LocalTimeOfDay());
  return banner ? banner->Text() : std::string();
}
