/*
 * Changes host settings on behalf of a borrower and later restores the user's values. The first
 * borrow of a setting saves what the host had; where another borrower takes over, the holder
 * changes but the saved value stays. GiveBack restores what one borrower holds, GiveBackEverything
 * whatever is held. Project settings are kept apart from global configuration so that they can be
 * taken out and restored on their own.
 */
#include "project/borrowed_settings.h"

#include <cmath>

namespace {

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
  // With the record cleared, a second give-back does nothing and the next borrow reads the host
  // afresh.
  held = HeldSetting<int>{};
}

// `by` None gives back whatever is held.
void GiveBackProject(ProjectSettings& s, Borrower by) {
  if (HeldBy(s.repeat, by)) SetRepeat(s.repeat.userValue);
  if (HeldBy(s.selection, by)) SetLoopRange(s.selection.userValue);
  if (HeldBy(s.rate, by)) SetMasterPlayRate(s.rate.userValue);
  // During playback the cursor is not moved, but its record is still dropped below.
  if (HeldBy(s.cursor, by) && !HostIsPlaying()) MoveEditCursor(s.cursor.userValue);
  if (HeldBy(s.repeat, by)) s.repeat = {};
  if (HeldBy(s.selection, by)) s.selection = {};
  if (HeldBy(s.rate, by)) s.rate = {};
  if (HeldBy(s.cursor, by)) s.cursor = {};
}

void GiveBackGlobal(SettingsKeeper& keeper, Borrower by) {
  GiveBackConfig(keeper.pitchMode, "audioprshift", by);
  GiveBackConfig(keeper.smoothSeek, "smoothseek", by);
  GiveBackConfig(keeper.metronome, "projmetroen", by);
  GiveBackConfig(keeper.preroll, "preroll", by);
}

}  // namespace

bool ProjectSettings::Any() const {
  return repeat.by != Borrower::None || selection.by != Borrower::None || rate.by != Borrower::None ||
         cursor.by != Borrower::None;
}

bool BorrowRepeat(SettingsKeeper& keeper, Borrower by, bool on) {
  Take(keeper.project.repeat, by, [] { return IsRepeatOn(); });
  return SetRepeat(on);
}

void BorrowSelection(SettingsKeeper& keeper, Borrower by, TimeRange range) {
  Take(keeper.project.selection, by, [] { return ReadTimeSelection(); });
  SetLoopRange(range);
}

bool BorrowRate(SettingsKeeper& keeper, Borrower by, double rate) {
  if (!std::isfinite(rate) || rate <= 0.0 || !CanChangePlayRate()) return false;
  // A rate such as 1.0000005 counts as normal speed and is set as exactly 1.0.
  const bool one = std::fabs(rate - 1.0) < kRateOneTolerance;
  if (!one) {
    // A slower or faster song keeps its pitch: the mode is switched on when the user had it off.
    const std::optional<int> mode = ReadConfigInt("audioprshift");
    if (!mode) return false;
    // Recorded before the writes that can still fail, so after a false result the caller must give
    // back.
    if (keeper.pitchMode.by == Borrower::None) keeper.pitchMode.userValue = *mode;
    keeper.pitchMode.by = by;
    if (*mode == 0 && !WriteConfigInt("audioprshift", 1)) return false;
  } else if (keeper.pitchMode.by != Borrower::None) {
    // At normal speed the user's own pitch mode returns, whoever borrowed it.
    GiveBackConfig(keeper.pitchMode, "audioprshift", Borrower::None);
  }
  Take(keeper.project.rate, by, [] { return GetMasterPlayRate(); });
  return SetMasterPlayRate(one ? 1.0 : rate);
}

void BorrowCursor(SettingsKeeper& keeper, Borrower by) {
  // Stopped, the host reports the edit cursor as the play position.
  if (HostIsPlaying()) return;
  Take(keeper.project.cursor, by, [] { return HostPlayPosition(); });
}

bool BorrowSmoothSeek(SettingsKeeper& keeper, Borrower by) {
  HeldSetting<int>& held = keeper.smoothSeek;
  // An existing hold stays with its first borrower here; it is not taken over.
  if (held.by != Borrower::None) return true;
  const std::optional<int> before = ReadConfigInt("smoothseek");
  // Sets the two lowest bits and keeps the others, so 4 becomes 7. The hold is recorded only after
  // the write succeeds, so a failure leaves nothing to return.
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
  // With `bits` 8, a current value of 9 becomes 1.
  WriteConfigInt(name, *current & ~bits);
}

void GiveBack(SettingsKeeper& keeper, Borrower by) {
  // None would match every holder in HeldBy and return other borrowers' settings too.
  if (by == Borrower::None) return;
  GiveBackProject(keeper.project, by);
  GiveBackGlobal(keeper, by);
}

void GiveBackEverything(SettingsKeeper& keeper) {
  // Without a bound transport the records stay, so a later call can still restore them.
  if (!HostTransportBound()) return;
  GiveBackProject(keeper.project, Borrower::None);
  GiveBackGlobal(keeper, Borrower::None);
}

void GiveBackSmoothSeek(SettingsKeeper& keeper) {
  GiveBackConfig(keeper.smoothSeek, "smoothseek", Borrower::None);
}

bool HoldsSmoothSeek(const SettingsKeeper& keeper) { return keeper.smoothSeek.by != Borrower::None; }

bool Holds(const SettingsKeeper& keeper, Borrower by) {
  const ProjectSettings& p = keeper.project;
  return HeldBy(p.repeat, by) || HeldBy(p.selection, by) || HeldBy(p.rate, by) || HeldBy(p.cursor, by) ||
         HeldBy(keeper.pitchMode, by) || HeldBy(keeper.smoothSeek, by) || HeldBy(keeper.metronome, by) ||
         HeldBy(keeper.preroll, by);
}

// Global settings go back at once; the project's are handed over unrestored and the keeper forgets
// them, so the caller must pass the result to GiveBackProjectSettings.
ProjectSettings TakeProjectSettings(SettingsKeeper& keeper) {
  GiveBackGlobal(keeper, Borrower::None);
  ProjectSettings taken = keeper.project;
  keeper.project = ProjectSettings{};
  return taken;
}

// Clears the records it restores, so a repeated call changes nothing.
void GiveBackProjectSettings(ProjectSettings& settings) { GiveBackProject(settings, Borrower::None); }
