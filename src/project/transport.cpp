#include "project/transport.h"

#include <cmath>
#include <cstring>

#include "host/host_api.h"

namespace {

struct SavedSetting {
  bool saved = false;
  int value = 0;
  void Forget() {
    saved = false;
    value = 0;
  }
};

SavedSetting g_pitchShift;  // "audioprshift"
SavedSetting g_smoothSeek;  // "smoothseek"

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

double HostPlayPosition() { return g_host.GetPlayPosition != nullptr ? g_host.GetPlayPosition() : 0.0; }

bool HostIsPlaying() { return g_host.GetPlayState != nullptr && (g_host.GetPlayState() & 1) != 0; }

double GetMasterPlayRate() {
  if (g_host.Master_GetPlayRate == nullptr) return 1.0;
  const double rate = g_host.Master_GetPlayRate(nullptr);
  return std::isfinite(rate) && rate > 0.0 ? rate : 1.0;
}

bool SetMasterPlayRate(double rate) {
  if (g_host.CSurf_OnPlayRateChange == nullptr || !std::isfinite(rate) || rate <= 0.0) return false;
  if (std::fabs(rate - 1.0) < 0.000001) {
    g_host.CSurf_OnPlayRateChange(1.0);
    RestorePitchShiftMode();
    return true;
  }
  if (!g_pitchShift.saved) {
    const std::optional<int> before = ReadConfigInt("audioprshift");
    if (!before) return false;
    g_pitchShift.value = *before;
    g_pitchShift.saved = true;
  }
  const std::optional<int> current = ReadConfigInt("audioprshift");
  if (!current) return false;
  if (*current == 0 && !WriteConfigInt("audioprshift", 1)) return false;
  g_host.CSurf_OnPlayRateChange(rate);
  return true;
}

void RestorePitchShiftMode() {
  if (g_pitchShift.saved) WriteConfigInt("audioprshift", g_pitchShift.value);
  g_pitchShift.Forget();
}

bool IsRepeatOn() {
  return g_host.GetToggleCommandState != nullptr && g_host.GetToggleCommandState(kRepeatToggleCommand) == 1;
}

bool SetRepeat(bool wanted) {
  if (g_host.Main_OnCommand == nullptr || g_host.GetToggleCommandState == nullptr) return false;
  if ((g_host.GetToggleCommandState(kRepeatToggleCommand) == 1) == wanted) return true;
  g_host.Main_OnCommand(kRepeatToggleCommand, 0);
  return g_host.GetToggleCommandState(kRepeatToggleCommand) == (wanted ? 1 : 0);
}

void SaveAndDisableRepeat(bool& repeatSaved, bool& repeatWasOn) {
  if (repeatSaved) return;
  repeatWasOn = IsRepeatOn();
  repeatSaved = true;
  if (g_host.Main_OnCommand != nullptr && g_host.GetToggleCommandState != nullptr && repeatWasOn) {
    g_host.Main_OnCommand(kRepeatToggleCommand, 0);
    g_host.GetToggleCommandState(kRepeatToggleCommand);
  }
}

bool SaveAndEnableSmoothSeek() {
  if (g_smoothSeek.saved) return true;
  const std::optional<int> before = ReadConfigInt("smoothseek");
  if (!before) return false;
  g_smoothSeek.value = *before;
  g_smoothSeek.saved = true;
  if (!WriteConfigInt("smoothseek", *before | 3)) {
    g_smoothSeek.Forget();
    return false;
  }
  return true;
}

bool IsSmoothSeekSaved() { return g_smoothSeek.saved; }

bool RestoreSmoothSeek() {
  if (!g_smoothSeek.saved) return true;
  const bool written = WriteConfigInt("smoothseek", g_smoothSeek.value);
  g_smoothSeek.Forget();
  return written;
}

bool ClearTimeSelection() {
  if (g_host.GetSet_LoopTimeRange == nullptr) return false;
  double start = 0.0;
  double end = 0.0;
  g_host.GetSet_LoopTimeRange(true, false, &start, &end, false);
  return true;
}

void SaveTimeSelectionOnce(bool& saved, TimeRange& range) {
  if (saved || g_host.GetSet_LoopTimeRange == nullptr) return;
  range = TimeRange{};
  g_host.GetSet_LoopTimeRange(false, false, &range.start, &range.end, false);
  saved = true;
}

void RestoreTimeSelection(bool& saved, TimeRange& range) {
  if (saved && g_host.GetSet_LoopTimeRange != nullptr) {
    double start = range.start;
    double end = range.end;
    g_host.GetSet_LoopTimeRange(true, false, &start, &end, false);
  }
  saved = false;
  range = TimeRange{};
}

TimeSignature GetTimeSignatureAt(double time) {
  TimeSignature sig;
  if (g_host.TimeMap_GetTimeSigAtTime != nullptr)
    g_host.TimeMap_GetTimeSigAtTime(nullptr, time, &sig.numerator, &sig.denominator, &sig.tempo);
  sig.valid = sig.numerator > 0 && sig.denominator > 0 && std::isfinite(sig.tempo) && sig.tempo > 0.0;
  return sig;
}
