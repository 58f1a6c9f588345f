// The module's server as the entry point and the timer tick drive it. Every operation does nothing
// when the server object does not exist (before static initialisation, or after destruction).
#pragma once

// Installs the command handler and the state provider, then starts the server. When the server
// cannot start (no network, the discovery port taken) the module runs without remote control.
void StartRemoteControl();
void StopRemoteControl();

// The current project's display name, for the discovery replies.
void PublishProjectName();
// Performs the command lines the phones sent since the last call.
void PumpRemoteCommands();
// Sends the state to the phones when it changed, and keeps what the OPTIONS page says about phones
// current. The state is built at once after a user's action (the interface's actionPerformed, which
// this takes), else at most every 50 ms. Called while PumpRemoteCommands performs a command it does
// nothing: the tick's own call after the pump sends the one line that shows all of them.
void BroadcastRemoteState();
