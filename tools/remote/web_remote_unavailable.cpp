// Chosen by the build when no complete HTTP library is at hand for the target (Debian ships
// cpp-httplib compiled for Linux only): the web command says so instead of being missing silently.
#include <cstdio>

#include "tools/remote/web_remote.h"

namespace remote_tool {

int RunWebRemote(const TargetOptions&, platform::Ipv4Endpoint) {
  std::fputs(
      "gigbolt-remote web is not part of this build: it needs the HTTP library, which this platform's "
      "build lacks. Run the web remote from the Linux build (any machine on the band's network will do).\n",
      stderr);
  return 1;
}

}  // namespace remote_tool
