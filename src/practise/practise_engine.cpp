#include "practise/practise_engine.h"

#include <cmath>
#include <optional>
#include <vector>

#include "host/host_api.h"
#include "platform/clock.h"
#include "platform/product_names.h"
#include "practise/count_in_click.h"
#include "project/markers.h"
#include "project/transport.h"
#include "ui/interface_state.h"
#include "ui/window_hooks.h"

PractiseEngine g_practise;

namespace {

constexpr int kMetronomeCountInBit = 8;  // "projmetroen": the host's own count-in before playback
constexpr int kPrerollBit = 1;           // "preroll": pre-roll before playback

bool IsPrecountLength(int beats) { return beats == 0 || beats == 4 || beats == 8; }

// Saves a host setting once, then writes it back with `bits` cleared. A setting the host does not
// give is left alone.
void SaveAndClearBits(const char* name, bool& saved, int& value, int bits) {
  const std::optional<int> current = ReadConfigInt(name);
  if (!current) return;
  if (!saved) {
    value = *current;
    saved = true;
  }
  WriteConfigInt(name, *current & ~bits);
}

void RestoreSetting(const char* name, bool& saved, int& value) {
  if (saved) WriteConfigInt(name, value);
  saved = false;
  value = 0;
}

// Section bounds from the page's choices; a choice outside the song's marker list means its start or end.
void SectionBounds(const Region& region, double& start, double& stop) {
  start = region.start;
  stop = region.end;
  const std::vector<ProjectMarker> markers = ListMarkersInRegion(region);
  const int count = static_cast<int>(markers.size());
  const int startChoice = g_window.practiseStartChoice;
  const int stopChoice = g_window.practiseStopChoice;
  if (startChoice >= 0 && startChoice < count) start = markers[startChoice].position;
  if (stopChoice >= 0 && stopChoice < count) stop = markers[stopChoice].position;
}

void StartHostPlayback() {
  g_host.SetEditCurPos(g_practise.startPos, true, false);
  g_host.OnPlayButton();
  g_practise.countingIn = false;
  g_practise.playing = true;
}

}  // namespace

void StartPractise() {
  PractiseEngine& p = g_practise;
  if (p.active) return;
  if (g_window.practiseRegionId < 0) return;
  const std::optional<Region> region = FindRegion(g_window.practiseRegionId);
  if (!region) return;
  double start = 0.0;
  double stop = 0.0;
  SectionBounds(*region, start, stop);
  if (start >= stop) return;

  const double bpm =
      g_host.TimeMap_GetDividedBpmAtTime != nullptr ? g_host.TimeMap_GetDividedBpmAtTime(start) : 0.0;
  if (bpm <= 0.0) {
    ShowWindowMessage("Could not determine the BPM at the selected start position.", GIGBOLT_STAGE_NAME,
                      MessageIcon::Error);
    return;
  }
  const double rate = g_window.practiseRate;
  const int precount = g_window.preCountBeats;
  if (!std::isfinite(bpm) || !std::isfinite(rate) || rate <= 0.0 || !IsPrecountLength(precount)) return;

  p.startPos = start;
  p.stopPos = stop;
  p.bpm = bpm;
  p.runRate = rate;
  if (!PrepareHostForPractise()) {
    RestorePractiseSettings();
    return;
  }
  if (g_host.SetEditCurPos == nullptr) {
    RestorePractiseSettings();
    return;
  }
  g_host.SetEditCurPos(p.startPos, true, false);
  p.active = true;
  p.beats = precount;

  if (p.beats == 0) {
    if (g_host.OnPlayButton == nullptr) {
      StopPractise();
      return;
    }
    g_host.OnPlayButton();
    p.countingIn = false;
    p.playing = true;
    return;
  }
  const double tempo = p.runRate * p.bpm;
  if (!PlayCountIn(tempo, p.beats)) {
    StopPractise();
    if (LastCountInFailure() == CountInFailure::TempFolder)
      ShowWindowMessage("The count-in click could not be written to the temporary folder.",
                        GIGBOLT_STAGE_NAME, MessageIcon::Error);
    return;
  }
  p.countingIn = true;
  p.playing = false;
  p.deadlineTick =
      platform::TickMs() + static_cast<std::uint64_t>(std::round(p.beats * 60.0 / tempo * 1000.0));
}

bool PrepareHostForPractise() {
  PractiseEngine& p = g_practise;
  if (!p.repeatSaved) {
    p.repeatWasOn = IsRepeatOn();
    p.repeatSaved = true;
  }
  if (p.loop) {
    if (g_host.GetSet_LoopTimeRange == nullptr || p.stopPos <= p.startPos) return false;
    double start = p.startPos;
    double end = p.stopPos;
    SaveTimeSelectionOnce(p.selectionSaved, p.selectionBefore);
    g_host.GetSet_LoopTimeRange(true, false, &start, &end, false);
    if (!SetRepeat(true)) return false;
  } else {
    SetRepeat(false);
  }
  SaveAndClearBits("projmetroen", p.metronomeSaved, p.metronomeValue, kMetronomeCountInBit);
  SaveAndClearBits("preroll", p.prerollSaved, p.prerollValue, kPrerollBit);
  return true;
}

void RestorePractiseSettings() {
  PractiseEngine& p = g_practise;
  RestoreSetting("projmetroen", p.metronomeSaved, p.metronomeValue);
  RestoreSetting("preroll", p.prerollSaved, p.prerollValue);
  if (p.repeatSaved) SetRepeat(p.repeatWasOn);
  p.repeatSaved = false;
  p.repeatWasOn = false;
  RestoreTimeSelection(p.selectionSaved, p.selectionBefore);
}

void StopPractise() {
  StopCountIn();
  g_practise.active = false;
  g_practise.countingIn = false;
  g_practise.playing = false;
  RestorePractiseSettings();
}

void EndPractiseRun() {
  if (g_practise.playing && g_host.OnStopButton != nullptr) g_host.OnStopButton();
  if (g_practise.active || g_practise.countingIn) StopPractise();
}

void PractiseTick() {
  PractiseEngine& p = g_practise;
  if (!p.active) return;
  if (p.countingIn) {
    if (platform::TickMs() < p.deadlineTick) return;
    StopCountIn();
    if (g_host.SetEditCurPos != nullptr && g_host.OnPlayButton != nullptr) {
      StartHostPlayback();
    } else {
      StopPractise();
    }
    return;
  }
  if (p.playing && !p.loop && HostPlayPosition() >= p.stopPos) {
    if (g_host.OnStopButton != nullptr) g_host.OnStopButton();
    StopPractise();
  }
}
