// Wakes the user-interface thread from any thread, so that what another thread received is acted on
// at once instead of at the next timer tick. On Windows a message goes to a hidden window of the
// module, whose window procedure calls the installed function on the user-interface thread, from
// the host's own message loop. Elsewhere there is no such loop for a module to join: Start returns
// false, waking does nothing, and the timer tick does the work.
#pragma once

#include <atomic>
#include <functional>

namespace platform {

class UiWake {
 public:
  UiWake() = default;
  // Stops first (on the user-interface thread, like Stop).
  ~UiWake();
  UiWake(const UiWake&) = delete;
  UiWake& operator=(const UiWake&) = delete;

  // User-interface thread: makes the hidden window, whose procedure calls `perform` for each wake.
  // False where waking is not available (then nothing is ever called). True, and `perform` kept as
  // it was, when already started.
  bool Start(std::function<void()> perform);
  // User-interface thread: destroys the window; wakes after it do nothing.
  void Stop();
  // Any thread, as long as the object lives: `perform` runs soon on the user-interface thread;
  // wakes before it runs are one.
  void Wake();

 private:
  friend struct UiWakeWindow;

  std::atomic<void*> window_{nullptr};  // the hidden window while started
  std::atomic<bool> posted_{false};     // a wake is on its way to the window
  std::function<void()> perform_;       // user-interface thread only
};

}  // namespace platform
