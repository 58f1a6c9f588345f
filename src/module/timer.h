// The periodic callback the host calls on its user-interface thread: the module's main loop.
#pragma once

class ModuleState;

// One tick, steps in their fixed order; registered under "timer". A tick that starts while another is still
// running (a host call made inside the tick that lets the host run its timers again) returns at once.
void TimerTick();
// The tick's steps on `module`, which TimerTick runs on the loaded state.
void RunTimerTick(ModuleState& module);

// Performs the command lines the phones sent and sends the state they made at once, between the
// host's callbacks: the window procedure of the module's wake calls it when a line arrives (on
// Windows). Inside a tick or another callback it does nothing: the running tick performs them.
void PerformArrivedCommands();

// Commands performed when they arrive, where the platform can wake the user-interface thread (after
// the remote server started); elsewhere the tick performs them. Stopped after the server stopped.
void StartCommandsOnArrival(ModuleState& module);
void StopCommandsOnArrival(ModuleState& module);
