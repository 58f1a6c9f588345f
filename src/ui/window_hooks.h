// What the top of the module (entry point, timer tick, actions) asks of the window. Every hook does
// nothing (or reports false) while no window exists; without a window build (the native module) they
// never do anything.
#pragma once

#include "app/operations.h"

// Window lifetime (the show/hide action, "HIDE PLUGIN INTERFACE").
void ShowOrToggleWindow();
void DestroyInterface();
bool WindowExists();

// The window's key hook record, for the host's "accelerator" registration; null without a window build.
void* WindowKeyHook();

// A message box over the window explaining a refusal; nothing happens while there is none.
void ShowRefusal(const Refusal& refusal);
// The same for an outcome that holds one.
inline void ShowOutcome(const Outcome& outcome) {
  if (outcome) ShowRefusal(*outcome);
}

// The window redraws what the interface state's change flags name, from the state, and clears them
// (the posix build only clears them). Called after each click the window translated and after each
// timer tick, which covers the phones' commands and the engines' changes.
void RedrawFromState();
