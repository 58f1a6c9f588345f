// gigbolt-remote web: the HTTP server that makes any phone browser a remote.
#pragma once

#include "platform/socket.h"
#include "tools/remote/session.h"

namespace remote_tool {

// Serves the page on `listen` (port 0: the system chooses) and bridges it to the instance until the
// process is ended. Prints the addresses to open. Returns the exit code.
int RunWebRemote(const TargetOptions& target, platform::Ipv4Endpoint listen);

}  // namespace remote_tool
