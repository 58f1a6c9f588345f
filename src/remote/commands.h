// Command lines from the phones: each does what the matching button of the window does.
#pragma once

#include <string>
#include <vector>

#include "remote/protocol.h"

class AppState;

// Performs one phone's command line on `app`, on the user-interface thread. Unknown or unreadable
// lines do nothing; nothing is ever answered, and a refusal opens no message box.
void HandleRemoteCommand(AppState& app, const std::string& line);

// The commands of the protocol's table that have a handler, in the handlers' order.
std::vector<CommandId> HandledCommands();
