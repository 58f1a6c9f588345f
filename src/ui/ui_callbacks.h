// The engine callbacks the window calls, the per-tick refresh, and the state setters the phones use.
#pragma once

#include <cstddef>

constexpr std::size_t kRateChoiceCount = 21;
// 0.50, 0.55, ..., 1.50.
extern const double kRateChoices[kRateChoiceCount];

// Installs every member of UiCallbacks and points the interface at the module's setlist.
void ConfigurePluginUI();
void OnSelectSong(int index);
void RefreshFromEngine();

// Index of the RateChoices entry nearest to `rate` (entry 10, "normal", wins unless another is strictly nearer).
int NearestRateIndex(double rate);

bool SetShowDurationMinutes(int minutes);
bool SetAutoStartEnabled(bool on);
void SetLoop(bool on);
bool SelectPractiseSong(int regionId);
bool SetPractiseStart(int choice);
bool SetPractiseStop(int choice);
bool SetPractiseRate(double rate);
