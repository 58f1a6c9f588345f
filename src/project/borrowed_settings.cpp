#include "project/borrowed_settings.h"

#include <cmath>

namespace {

SettingsKeeper* g_bound = nullptr;

constexpr double kRateOneTolerance = 0.000001;

// Records the user's value before the first borrow; a borrow by another engine keeps that record.
template <typename T, typename Read>
void Take(HeldSetting<T>& held, Borrower by, Read read) {
  if (held.by == Borrower::None) held.userValue = read();
  held.by = by;
}

template <typename T>
bool HeldBy(const HeldSetting<T>& held, Borrower by) {
  return held.by != Borrower::None && (by == Borrower::None || held.by == by);
}

void GiveBackConfig(HeldSetting<int>& held, const char* name, Borrower by) {
  if (!HeldBy(held, by)) return;
  WriteConfigInt(name, held.userValue);
  held = HeldSetting<int>{};
}

// `by` None gives back whatever is held.
void GiveBackProject(ProjectSettings& s, Borrower by) {
  if (HeldBy(s.repeat, by)) SetRepeat(s.repeat.userValue);
  if (HeldBy(s.selection, by)) SetLoopRange(s.selection.userValue);
  if (HeldBy(s.rate, by)) SetMasterPlayRate(s.rate.userValue);
  if (HeldBy(s.cursor, by) && !HostIsPlaying()) MoveEditCursor(s.cursor.userValue);
  if (HeldBy(s.repeat, by)) s.repeat = {};
  if (HeldBy(s.selection, by)) s.selection = {};
  if (HeldBy(s.rate, by)) s.rate = {};
  if (HeldBy(s.cursor, by)) s.cursor = {};
}

void GiveBackGlobal(Borrower by) {
  SettingsKeeper& k = TheSettingsKeeper();
  GiveBackConfig(k.pitchMode, "audioprshift", by);
  GiveBackConfig(k.smoothSeek, "smoothseek", by);
  GiveBackConfig(k.metronome, "projmetroen", by);
  GiveBackConfig(k.preroll, "preroll", by);
}

}  // namespace

bool ProjectSettings::Any() const {
  return repeat.by != Borrower::None || selection.by != Borrower::None || rate.by != Borrower::None ||
         cursor.by != Borrower::None;
}

SettingsKeeper* BindSettingsKeeper(SettingsKeeper* keeper) {
  SettingsKeeper* before = g_bound;
  g_bound = keeper;
  return before;
}

SettingsKeeper& TheSettingsKeeper() { return *g_bound; }

bool BorrowRepeat(Borrower by, bool on) {
  Take(TheSettingsKeeper().project.repeat, by, [] { return IsRepeatOn(); });
  return SetRepeat(on);
}

void BorrowSelection(Borrower by, TimeRange range) {
  Take(TheSettingsKeeper().project.selection, by, [] { return ReadTimeSelection(); });
  SetLoopRange(range);
}

bool BorrowRate(Borrower by, double rate) {
  if (!std::isfinite(rate) || rate <= 0.0 || !CanChangePlayRate()) return false;
  SettingsKeeper& k = TheSettingsKeeper();
  const bool one = std::fabs(rate - 1.0) < kRateOneTolerance;
  if (!one) {
    // A slower or faster song keeps its pitch: the mode is switched on when the user had it off.
    const std::optional<int> mode = ReadConfigInt("audioprshift");
    if (!mode) return false;
    if (k.pitchMode.by == Borrower::None) k.pitchMode.userValue = *mode;
    k.pitchMode.by = by;
    if (*mode == 0 && !WriteConfigInt("audioprshift", 1)) return false;
  } else if (k.pitchMode.by != Borrower::None) {
    GiveBackConfig(k.pitchMode, "audioprshift", Borrower::None);
  }
  Take(k.project.rate, by, [] { return GetMasterPlayRate(); });
  return SetMasterPlayRate(one ? 1.0 : rate);
}

void BorrowCursor(Borrower by) {
  // Stopped, the host reports the edit cursor as the play position.
  if (HostIsPlaying()) return;
  Take(TheSettingsKeeper().project.cursor, by, [] { return HostPlayPosition(); });
}

bool BorrowSmoothSeek(Borrower by) {
  HeldSetting<int>& held = TheSettingsKeeper().smoothSeek;
  if (held.by != Borrower::None) return true;
  const std::optional<int> before = ReadConfigInt("smoothseek");
  if (!before || !WriteConfigInt("smoothseek", *before | 3)) return false;
  held.userValue = *before;
  held.by = by;
  return true;
}

void BorrowConfigBitsCleared(Borrower by, HeldSetting<int>& held, const char* name, int bits) {
  const std::optional<int> current = ReadConfigInt(name);
  if (!current) return;  // a setting the host does not give is left alone
  if (held.by == Borrower::None) held.userValue = *current;
  held.by = by;
  WriteConfigInt(name, *current & ~bits);
}

void GiveBack(Borrower by) {
  if (by == Borrower::None) return;
  GiveBackProject(TheSettingsKeeper().project, by);
  GiveBackGlobal(by);
}

void GiveBackEverything() {
  if (!HostTransportBound()) return;
  GiveBackProject(TheSettingsKeeper().project, Borrower::None);
  GiveBackGlobal(Borrower::None);
}

void GiveBackSmoothSeek() { GiveBackConfig(TheSettingsKeeper().smoothSeek, "smoothseek", Borrower::None); }

bool HoldsSmoothSeek() { return TheSettingsKeeper().smoothSeek.by != Borrower::None; }

bool Holds(Borrower by) {
  const SettingsKeeper& k = TheSettingsKeeper();
  const ProjectSettings& p = k.project;
  return HeldBy(p.repeat, by) || HeldBy(p.selection, by) || HeldBy(p.rate, by) || HeldBy(p.cursor, by) ||
         HeldBy(k.pitchMode, by) || HeldBy(k.smoothSeek, by) || HeldBy(k.metronome, by) ||
         HeldBy(k.preroll, by);
}

ProjectSettings TakeProjectSettings() {
  GiveBackGlobal(Borrower::None);
  ProjectSettings taken = TheSettingsKeeper().project;
  TheSettingsKeeper().project = ProjectSettings{};
  return taken;
}

void GiveBackProjectSettings(ProjectSettings& settings) { GiveBackProject(settings, Borrower::None); }
