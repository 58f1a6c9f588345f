/*
 * Wraps the host's transport, tempo map and configuration calls in plain functions that keep no
 * state of their own, so every answer is the host's at that moment. The basic transport calls use
 * their function pointers unchecked, so HostTransportBound must hold before them. The tempo, rate
 * and configuration calls test their own pointers and fall back to a neutral or absent result.
 */
#include "project/transport.h"

#include <cmath>
#include <cstring>

#include "host/host_api.h"

namespace {

// The pointer leads into the host's own memory, so writing through it changes the live setting. A
// variable smaller than 4 bytes is refused, because a 32-bit copy would run past its end.
int* ConfigSlot(const char* name) {
  if (g_host.get_config_var == nullptr) return nullptr;
  int size = 0;
  void* slot = g_host.get_config_var(name, &size);
  if (slot == nullptr || size < 4) return nullptr;
  return static_cast<int*>(slot);
}

}  // namespace

std::optional<int> ReadConfigInt(const char* name) {
  int* slot = ConfigSlot(name);
  if (slot == nullptr) return std::nullopt;
  int value = 0;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

bool WriteConfigInt(const char* name, int value) {
  int* slot = ConfigSlot(name);
  if (slot == nullptr) return false;
  std::memcpy(slot, &value, sizeof value);
  return true;
}

bool HostTransportBound() {
  return g_host.GetPlayState != nullptr && g_host.GetPlayPosition != nullptr &&
         g_host.SetEditCurPos != nullptr && g_host.GetToggleCommandState != nullptr &&
         g_host.Main_OnCommand != nullptr && g_host.GetSet_LoopTimeRange != nullptr;
}

double HostPlayPosition() { return g_host.GetPlayPosition(); }

bool HostIsPlaying() { return (g_host.GetPlayState() & 1) != 0; }

// Playing must be off and paused on: states 2 and 6 give true, 1 and 3 give false.
bool HostIsPaused() { return (g_host.GetPlayState() & 3) == 2; }

void MoveEditCursor(double time) { g_host.SetEditCurPos(time, true, false); }

void SeekPlayback(double time) { g_host.SetEditCurPos(time, false, true); }

void PressPlay() { g_host.OnPlayButton(); }

void PressStop() { g_host.OnStopButton(); }

double GetMasterPlayRate() {
  if (g_host.Master_GetPlayRate == nullptr) return 1.0;
  const double rate = g_host.Master_GetPlayRate(nullptr);
  // Zero, negative or non-finite rates read as 1, so a caller can divide by the result.
  return std::isfinite(rate) && rate > 0.0 ? rate : 1.0;
}

bool CanChangePlayRate() { return g_host.CSurf_OnPlayRateChange != nullptr; }

bool SetMasterPlayRate(double rate) {
  // The finite test is needed beside the range test, since NaN compares false with 0 and would
  // pass.
  if (!CanChangePlayRate() || !std::isfinite(rate) || rate <= 0.0) return false;
  g_host.CSurf_OnPlayRateChange(std::fabs(rate - 1.0) < 0.000001 ? 1.0 : rate);
  return true;
}

bool IsRepeatOn() { return g_host.GetToggleCommandState(kRepeatToggleCommand) == 1; }

bool SetRepeat(bool wanted) {
  if ((g_host.GetToggleCommandState(kRepeatToggleCommand) == 1) == wanted) return true;
  g_host.Main_OnCommand(kRepeatToggleCommand, 0);
  // An unknown toggle reports -1, which matches neither 1 nor 0, so a command that had no effect
  // gives false.
  return g_host.GetToggleCommandState(kRepeatToggleCommand) == (wanted ? 1 : 0);
}

// An empty range, 0 to 0, is what removes the selection.
void ClearTimeSelection() { SetLoopRange(TimeRange{}); }

TimeRange ReadTimeSelection() {
  TimeRange range;
  g_host.GetSet_LoopTimeRange(false, false, &range.start, &range.end, false);
  return range;
}

void SetLoopRange(TimeRange range) {
  g_host.GetSet_LoopTimeRange(true, false, &range.start, &range.end, false);
}

TimeSignature GetTimeSignatureAt(double time) {
  TimeSignature sig;
  if (g_host.TimeMap_GetTimeSigAtTime != nullptr)
    g_host.TimeMap_GetTimeSigAtTime(nullptr, time, &sig.numerator, &sig.denominator, &sig.tempo);
  // The fields start at zero, so a host without the lookup yields an invalid signature.
  sig.valid = sig.numerator > 0 && sig.denominator > 0 && std::isfinite(sig.tempo) && sig.tempo > 0.0;
  return sig;
}

double DividedBpmAt(double time) {
  return g_host.TimeMap_GetDividedBpmAtTime != nullptr ? g_host.TimeMap_GetDividedBpmAtTime(time) : 0.0;
}

std::optional<BeatPosition> BeatPositionAt(double time) {
  if (g_host.TimeMap2_timeToBeats == nullptr || g_host.TimeMap2_beatsToTime == nullptr) return std::nullopt;
  BeatPosition at;
  int measures = 0;
  int denominator = 0;
  at.beatInBar =
      g_host.TimeMap2_timeToBeats(nullptr, time, &measures, &at.beatsPerBar, &at.fullBeats, &denominator);
  return at;
}

double TimeOfBeats(double fullBeats) {
  // NaN fails every ordered comparison, so test the result with std::isfinite before using it.
  if (g_host.TimeMap2_beatsToTime == nullptr) return std::nan("");
  return g_host.TimeMap2_beatsToTime(nullptr, fullBeats, nullptr);
}
