// Command lines from the phones: each does what the matching button of the window does.
#pragma once

#include <string>
#include <vector>

#include "remote/protocol.h"

// The server's command handler, run on the user-interface thread. Unknown or unreadable lines do
// nothing; nothing is ever answered, and a refusal opens no message box.
void HandleRemoteCommand(const std::string& line);

// The commands of the protocol's table that have a handler, in the handlers' order.
std::vector<CommandId> HandledCommands();
