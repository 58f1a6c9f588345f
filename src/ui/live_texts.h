// What the live page says: the song line, status, clock, delay, tempo texts, the setlist rows and the
// auto-start banner. Each text has a pure composer over its data and, where the data lives in the host or the
// interface state, a thin reader that gathers it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/interface_state.h"
#include "platform/clock.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "ui/text_format.h"

class AppState;

// The section being played: the index of the marker with the greatest position not after `position`; on equal
// positions the later marker in the list. -1 when every marker lies after `position`.
int CurrentSectionIndex(const std::vector<ProjectMarker>& markers, double position);

// The song line: "-" without a current item, "PAUSE" for a pause, else the song title; with `showSection` and
// a found region, " - " and the name of the current section's marker when it has one. `markersOf` is asked
// only then.
std::string ComposeItemTitle(const Setlist* setlist, const std::vector<Region>& regions, bool showSection,
                             double position, const MarkerLister& markersOf);
// The song line for the interface's setlist, options and page, from the host's regions and markers at the
// play position of the tick's reading.
std::string CurrentItemTitle(const AppState& app);

// "PLAYING" / "STOPPED" while LIVE, "SHOW FINISHED", otherwise "SHOW READY".
std::string LiveStatusText(ShowStatus status, bool playing);
// "DELAY  " and the delay as hh:mm:ss while `hasDelay`, else empty.
std::string DelayText(bool hasDelay, double delaySeconds);
// "Show Time: " and the elapsed time; with `withTempo` the time signature and BPM follow, "--" standing in
// for an empty text.
std::string ShowTimeLine(double elapsedSeconds, bool withTempo, const std::string& timeSignature,
                         const std::string& bpm);

// "7/8" for a valid signature, "--" otherwise.
std::string TimeSignatureText(const TimeSignature& sig);
// Whole when within 0.01 of a whole number ("120"), else two decimals ("120.50").
std::string BpmText(double tempo);

// New texts for the time-signature and BPM caches. A text that is set replaces its cache when it differs (and
// that replacement means the show-time line must be repainted); an unset one leaves the cache alone. A valid
// signature sets both; an invalid one fills only empty caches: "--", and for the BPM `dividedBpm` as a whole
// number when it is above 0. `dividedBpm` is not looked at in any other case.
struct TempoTextUpdate {
  std::optional<std::string> timeSignature;
  std::optional<std::string> bpm;
};
TempoTextUpdate ComposeTempoTexts(const TimeSignature& sig, bool timeSignatureCacheEmpty, bool bpmCacheEmpty,
                                  double dividedBpm);
// The same at the host's play position of the tick's reading (the one the phones are sent), asking the
// host's divided BPM only when it is needed.
TempoTextUpdate CurrentTempoTexts(const AppState& app, bool timeSignatureCacheEmpty, bool bpmCacheEmpty);

// What one row of the live setlist list shows.
struct LiveRowData {
  std::uint64_t number = 0;  // songs counted from 1; 0 for a pause
  bool isPause = false;
  bool autoStart = false;
  bool played = false;
  bool current = false;  // the row to select: the setlist's current entry
  bool missing = false;  // a song whose region is not in the project
  std::string title;     // song title or "PAUSE"
  std::string duration;  // mm:ss of the region length; empty for a pause
};
std::vector<LiveRowData> ComposeLiveRows(const Setlist* setlist, const std::vector<Region>& regions,
                                         const PlayedSet& played);
// The rows for the interface's setlist and played set, from the host's regions.
std::vector<LiveRowData> CurrentLiveRows(const AppState& app);
// The title as a song row draws it: "↳ " before it when the song starts by itself.
std::string LiveRowTitleText(const LiveRowData& row);

// The auto-start banner's two parts: the scheduled time on the left, the countdown on the right.
struct AutoStartBanner {
  std::string scheduled;  // "AUTO-START SCHEDULED FOR hh:mm"
  std::string countdown;  // "STARTS IN hh:mm:ss"
  // Both parts in one line, four blanks between them: the text whose change repaints the banner strip.
  std::string Text() const { return scheduled + "    " + countdown; }
};
// Nothing unless enabled, the time is 00:00..23:59 and lies later today than `now` (no rollover to tomorrow).
std::optional<AutoStartBanner> ComposeAutoStartBanner(bool enabled, int hour, int minute,
                                                      const platform::TimeOfDay& now);
// The banner's line for the interface's settings and the local time now; empty when no banner is shown.
std::string CurrentAutoStartBannerText(const AppState& app);
