// The periodic callback the host calls on its user-interface thread.
#pragma once

// Registered under "timer".
void TimerCallback();
