// Wakes the user-interface thread from any thread, so that what another thread received is acted on
// at once instead of at the next timer tick. On Windows a message goes to a hidden window of the
// module, whose window procedure calls the installed function on the user-interface thread, from
// the host's own message loop. Elsewhere there is no such loop for a module to join: Start returns
// false, waking does nothing, and the timer tick does the work.
#pragma once

namespace platform {

// User-interface thread: makes the hidden window, whose procedure calls `perform` for each wake.
// False where waking is not available (then nothing is ever called).
bool StartUiWake(void (*perform)());
// User-interface thread: destroys the window; wakes after it do nothing.
void StopUiWake();
// Any thread: `perform` runs soon on the user-interface thread; wakes before it runs are one.
void WakeUiThread();

}  // namespace platform
