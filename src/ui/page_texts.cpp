/*
 * Turns times, tempos, regions and settings into the texts and choices the pages show. Times pass
 * through one clamp to whole seconds before formatting, so negative or odd input still gives a
 * readable clock. Most functions work only on their arguments; CurrentItemTitle alone reads the
 * window's state and the host. The duration chooser's three functions share one scale of
 * five-minute steps, with index 0 standing for 5 minutes.
 */
#include "ui/page_texts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "project/transport.h"
#include "ui/interface_state.h"

namespace {

// Fixed-point text that does not depend on the host process's locale.
std::string Fixed(double value, int decimals) {
  // Room for the largest double, which has 309 digits before the point, with sign and decimals.
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return std::string();
  return std::string(buffer, r.ptr);
}

// Whole seconds, clamped below at 0 and to a range every later format can hold.
long long WholeSeconds(double seconds) {
  // Written as a negated test so that NaN gives 0 too.
  if (!(seconds > 0.0)) return 0;
  constexpr double kLimit = 1e15;
  // Limited before the cast, because converting a double outside the integer's range is undefined;
  // infinity ends at the limit.
  return static_cast<long long>(seconds < kLimit ? seconds : kLimit);
}

}  // namespace

std::string FormatHms(double seconds) {
  const long long s = WholeSeconds(seconds);
  char buffer[48];
  // Fractions are dropped, not rounded: 3725.9 gives "01:02:05".
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
  return buffer;
}

std::string FormatMmSs(double seconds) {
  const long long s = WholeSeconds(seconds);
  char buffer[48];
  // Minutes do not roll over into hours: 3725 s gives "62:05".
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", s / 60, s % 60);
  return buffer;
}

std::string SongTitle(int regionId, const Region* region) {
  if (region != nullptr && !region->name.empty()) return region->name;
  return "Song " + std::to_string(regionId);
}

std::string RegionChoiceText(const Region& region) {
  return (region.name.empty() ? std::string("Song") : region.name) + " - " + FormatMmSs(region.end - region.start);
}

std::string MarkerChoiceText(const ProjectMarker& marker, double regionStart) {
  // The time counts from the region's start; a marker before it shows 00:00:00 through the clamp.
  return FormatHms(marker.position - regionStart) + " - " + (marker.name.empty() ? std::string("Marker") : marker.name);
}

std::string CurrentItemTitle() {
  const Setlist* setlist = g_window.setlist;
  if (setlist == nullptr || !IsValidIndex(*setlist, setlist->currentIndex)) return "-";
  const SetlistItem& item = setlist->items[static_cast<std::size_t>(setlist->currentIndex)];
  if (item.isPause) return "PAUSE";
  // Asked only once the entry is known to be a song, so a pause or an empty list costs no host
  // call.
  const std::vector<Region> regions = ListRegions();
  const Region* region = FindRegionIn(regions, item.regionId);
  std::string title = SongTitle(item.regionId, region);
  if (region == nullptr || !g_window.showMarkerNames || !IsLivePage(g_window.page)) return title;
  const double position = HostPlayPosition();
  const ProjectMarker* section = nullptr;
  // `section` points into this vector, so it must live until the name has been appended.
  const std::vector<ProjectMarker> markers = ListMarkersInRegion(*region);
  for (const ProjectMarker& marker : markers) {
    // On equal positions the later marker names the section.
    if (marker.position <= position && (section == nullptr || marker.position >= section->position))
      section = &marker;
  }
  if (section != nullptr && !section->name.empty()) title += " - " + section->name;
  return title;
}

std::string LiveStatusText(ShowStatus status, bool playing) {
  if (status == ShowStatus::LIVE) return playing ? "PLAYING" : "STOPPED";
  if (status == ShowStatus::FINISHED) return "SHOW FINISHED";
  return "SHOW READY";
}

std::string DelayText(bool hasDelay, double delaySeconds) {
  return hasDelay ? "DELAY  " + FormatHms(delaySeconds) : std::string();
}

std::string TimeSignatureText(int numerator, int denominator) {
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::string BpmText(double tempo) {
  return Fixed(tempo, std::fabs(tempo - std::round(tempo)) < 0.01 ? 0 : 2);
}

std::string FallbackBpmText(double dividedBpm) {
  return std::isfinite(dividedBpm) && dividedBpm > 0.0 ? Fixed(dividedBpm, 0) : std::string("--");
}

double MusicTimeSeconds(const Setlist& setlist, const std::vector<Region>& regions) {
  double total = 0.0;
  for (const SetlistItem& item : setlist.items) {
    if (item.isPause) continue;
    // A song whose region is not in the project adds nothing to the total.
    if (const Region* region = FindRegionIn(regions, item.regionId)) total += region->end - region->start;
  }
  return total;
}

std::string ExceedWarningText(double musicSeconds, double durationSeconds) {
  // Equal lengths give no warning, and neither does a NaN on either side.
  if (!(musicSeconds > durationSeconds)) return std::string();
  return "THE SETLIST EXCEEDS THE SET TIME BY " + FormatHms(musicSeconds - durationSeconds);
}

std::string AutoStartBannerText(bool enabled, int hour, int minute, const platform::TimeOfDay& now) {
  // The unsigned comparison rejects negative values together with those that are too large.
  if (!enabled || static_cast<unsigned>(hour) > 23 || static_cast<unsigned>(minute) > 59) return std::string();
  const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
  const int target = hour * 3600 + minute * 60;
  // A time already reached today gives no text; it is not carried over to tomorrow.
  if (target <= nowSeconds) return std::string();
  const int d = target - nowSeconds;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "AUTO-START SCHEDULED FOR %02d:%02d    STARTS IN %02d:%02d:%02d", hour, minute,
                d / 3600, d % 3600 / 60, d % 60);
  return buffer;
}

int DurationEntryMinutes(int index) { return 5 * (index + 1); }

std::string DurationEntryText(int minutes) {
  char buffer[32];
  // 45 gives "45min", and 60 is the first to switch form, as "1h00min".
  if (minutes <= 59)
    std::snprintf(buffer, sizeof buffer, "%dmin", minutes);
  else
    std::snprintf(buffer, sizeof buffer, "%dh%02dmin", minutes / 60, minutes % 60);
  return buffer;
}

int DurationEntryIndex(double durationSeconds) {
  // Rounds to the nearest minute: 2700 s gives 45.5, cut to 45, which matches index 8 exactly.
  double wanted = std::trunc(durationSeconds / 60.0 + 0.5);
  // Anything below the first entry, and NaN, counts as 5 minutes.
  if (!(wanted >= 5.0)) wanted = 5.0;
  int best = 0;
  double bestDistance = 0.0;
  for (int i = 0; i < kDurationEntryCount; ++i) {
    const double distance = std::fabs(DurationEntryMinutes(i) - wanted);
    if (distance == 0.0) return i;
    // 47 minutes picks 45, at distance 2, over 50 at distance 3. A length beyond the last entry
    // ends on that last one.
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::string RateChoiceText(double rate) {
  const double percent = (rate - 1.0) * 100.0;
  // The tolerance absorbs floating-point residue around rate 1; 0.75 gives -25 and so "25%
  // slower".
  if (std::fabs(percent) < 0.01) return "normal";
  return Fixed(std::fabs(percent), 0) + (percent < 0 ? "% slower" : "% faster");
}
