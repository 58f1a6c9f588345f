// What the top of the module (entry point, timer tick, actions) asks of the window. The module owns one
// InterfaceWindow from its load to its unload; the window itself exists only between the show/hide
// action and "HIDE PLUGIN INTERFACE" (or the unload). Every step does nothing (or reports false) while no
// window exists; without a window build (the native module) they never do anything.
#pragma once

#include <memory>

#include "app/operations.h"
#include "host/host_abi.h"

class AppState;
struct WindowState;

class InterfaceWindow {
 public:
  InterfaceWindow();
  // Takes the window with it.
  ~InterfaceWindow();
  InterfaceWindow(const InterfaceWindow&) = delete;
  InterfaceWindow& operator=(const InterfaceWindow&) = delete;

  // The show/hide action: makes the window, showing `app`, when there is none; otherwise hides a shown
  // window and brings back a hidden or minimised one.
  void ShowOrToggle(AppState& app);
  // "HIDE PLUGIN INTERFACE": the window goes, with everything it kept.
  void Destroy();
  bool Exists() const;

  // The window's key hook record, for the host's "accelerator" registration; null without a window build.
  // It stays at this address while the module is loaded.
  void* KeyHook();

  // A message box over the window explaining a refusal; nothing happens while there is none.
  void ShowRefusal(const Refusal& refusal);
  // The same for an outcome that holds one.
  void ShowOutcome(const Outcome& outcome) {
    if (outcome) ShowRefusal(*outcome);
  }

  // The window redraws what `app`'s change flags name, from the state, and clears them (the posix build
  // only clears them). Called after each click the window translated and after each timer tick, which
  // covers the phones' commands and the engines' changes.
  void RedrawFromState(AppState& app);

  // A DPI the system's answers give way to for the windows made from now on (0: the system's again), for
  // tests of other screens.
  void UseDpiForTests(int dpi) { testDpi_ = dpi; }

  // The window's own state while it exists (null otherwise); for the window's files.
  WindowState* State() const { return window_.get(); }
  // The window procedure's end of the window: its state goes.
  void WindowGone();
  // Where a window going stood: the next one comes back there.
  void KeepPlace(int x, int y) {
    hasPlace_ = true;
    placeX_ = x;
    placeY_ = y;
  }

 private:
  accelerator_register_t keyHook_{};
  std::unique_ptr<WindowState> window_;
  // The window class is registered by the first window and taken away with this object.
  bool classRegistered_ = false;
  // Where the last window stood (its top left on the screen, as it was before any minimising).
  bool hasPlace_ = false;
  int placeX_ = 0;
  int placeY_ = 0;
  int testDpi_ = 0;

  bool EnsureClassRegistered();
  // What only a window build keeps (the class's background brush).
  void* classBrush_ = nullptr;
};
