// The periodic callback the host calls on its user-interface thread: the module's main loop.
#pragma once

// One tick, steps in their fixed order; registered under "timer". A tick that starts while another is still running (a host
// call made inside the tick that lets the host run its timers again) returns at once.
void TimerTick();
