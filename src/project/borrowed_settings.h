// The one keeper of the host settings the module borrows: repeat, the time selection, the play rate
// and its pitch mode, the edit cursor, smooth seek and the count-in settings. Before the first borrow
// of a setting it records what the user had; when the engine that borrowed it lets go, whatever ended
// its run, the user's value comes back. One engine plays the transport at a time; an engine that takes
// a setting another still holds keeps the user's value recorded by the first.
#pragma once

#include <optional>

#include "project/transport.h"

enum class Borrower { None, Live, Practise };

template <typename T>
struct HeldSetting {
  Borrower by = Borrower::None;
  T userValue{};
};

// What is kept per project by the host: left behind with a project the user leaves, and given back
// when that project is current again.
struct ProjectSettings {
  HeldSetting<bool> repeat;
  HeldSetting<TimeRange> selection;
  HeldSetting<double> rate;
  HeldSetting<double> cursor;
  bool Any() const;
};

struct SettingsKeeper {
  ProjectSettings project;
  HeldSetting<int> pitchMode;   // "audioprshift"
  HeldSetting<int> smoothSeek;  // "smoothseek"
  HeldSetting<int> metronome;   // "projmetroen"
  HeldSetting<int> preroll;     // "preroll"
};

// Repeat on or off; false when the host did not take it.
bool BorrowRepeat(SettingsKeeper& keeper, Borrower by, bool on);
// The time selection, and so the loop points.
void BorrowSelection(SettingsKeeper& keeper, Borrower by, TimeRange range);
// The master play rate; a rate other than 1 switches the pitch-preserving mode on. False (and nothing
// changed) when the rate is not a positive number or the host lacks what it needs.
bool BorrowRate(SettingsKeeper& keeper, Borrower by, double rate);
// Records where the edit cursor stands, so that it comes back there after the run.
void BorrowCursor(SettingsKeeper& keeper, Borrower by);
// Smooth seek's bits 0 and 1 on; false when the host does not give the setting.
bool BorrowSmoothSeek(SettingsKeeper& keeper, Borrower by);
// A configuration setting with `bits` cleared (the host's own count-in and pre-roll).
void BorrowConfigBitsCleared(Borrower by, HeldSetting<int>& held, const char* name, int bits);

// Gives back every setting `by` borrowed.
void GiveBack(SettingsKeeper& keeper, Borrower by);
// Gives back whatever is still borrowed, by anyone, while the host's functions are there to do it.
void GiveBackEverything(SettingsKeeper& keeper);
// Gives back smooth seek alone (the jump it was borrowed for has landed).
void GiveBackSmoothSeek(SettingsKeeper& keeper);
bool HoldsSmoothSeek(const SettingsKeeper& keeper);
// Whether `by` holds any setting at all.
bool Holds(const SettingsKeeper& keeper, Borrower by);

// The user leaves the current project: the settings global to the host come back now; those the host
// keeps per project are taken out of the keeper, to be given back in that project later.
ProjectSettings TakeProjectSettings(SettingsKeeper& keeper);
void GiveBackProjectSettings(ProjectSettings& settings);
