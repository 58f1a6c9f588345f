// Command lines from the phones: each does what the matching button of the window does.
#pragma once

#include <string>

// The server's command handler, run on the user-interface thread. Unknown or unreadable lines do
// nothing; nothing is ever answered, and a refusal opens no message box.
void HandleRemoteCommand(const std::string& line);
