// The texts the pages show, composed from the show state and the project (UTF-8). The window code
// converts them at its edge; keeping them here lets them be checked without a window.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"
#include "project/markers.h"
#include "show/setlist.h"
#include "show/show_clock.h"

// "%02d:%02d:%02d" of whole seconds, clamped below at 0; hours do not wrap.
std::string FormatHms(double seconds);
// "%02d:%02d" of total minutes and seconds (75 minutes read 75:00).
std::string FormatMmSs(double seconds);

// A setlist song's title in the lists: the region's name, or "Song " and its number.
std::string SongTitle(int regionId, const Region* region);
// A region as a chooser entry: its name (or "Song") followed by " - " and its length.
std::string RegionChoiceText(const Region& region);
// A marker as a practise choice: its offset into the song, " - ", its name (or "Marker").
std::string MarkerChoiceText(const ProjectMarker& marker, double regionStart);

// The song line of the live page: "-", "PAUSE", or the song's title with the section being played.
std::string CurrentItemTitle();

std::string LiveStatusText(ShowStatus status, bool playing);
// "DELAY  " and the delay, or empty without a delay.
std::string DelayText(bool hasDelay, double delaySeconds);
std::string TimeSignatureText(int numerator, int denominator);
// Whole tempos without decimals, others with two.
std::string BpmText(double tempo);
// The tempo shown when the time signature is unknown: whole beats per minute, or "--" without one.
std::string FallbackBpmText(double dividedBpm);

// The sum of the lengths of the setlist's songs; a missing region adds nothing.
double MusicTimeSeconds(const Setlist& setlist, const std::vector<Region>& regions);
// The excess of music over the set time, or empty when it fits.
std::string ExceedWarningText(double musicSeconds, double durationSeconds);

// The scheduled-start banner of the live page; empty unless the time lies ahead today.
std::string AutoStartBannerText(bool enabled, int hour, int minute, const platform::TimeOfDay& now);

// The show-duration chooser: 96 entries of 5, 10, ..., 480 minutes.
constexpr int kDurationEntryCount = 96;
int DurationEntryMinutes(int index);
std::string DurationEntryText(int minutes);
// The entry for a show duration: the one whose minute count equals the rounded duration (at least 5),
// else the nearest one (the first on ties).
int DurationEntryIndex(double durationSeconds);

// A play rate as the rate chooser shows it: "normal", "N% slower" or "N% faster".
std::string RateChoiceText(double rate);
