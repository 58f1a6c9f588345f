// Reaching one instance: which one (given, or found by discovery) and the opened connection, with
// the messages a person needs when that fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/socket.h"
#include "remote/protocol.h"
#include "tools/remote/discovery_client.h"
#include "tools/remote/line_connection.h"

namespace remote_tool {

struct TargetOptions {
  bool hostGiven = false;
  std::uint32_t host = 0;
  bool portGiven = false;
  std::uint16_t port = 0;
  std::uint16_t discoveryPort = DiscoveryPort;
};

// How long discovery listens for replies.
constexpr int kDiscoveryWaitMs = 1200;

struct Target {
  platform::Ipv4Endpoint endpoint;
  std::string description;  // for messages: the instance, or the address given
};

// The instances that answer discovery on the given host (or the local network). False with `error`
// when no request could be sent or none answers; `noneHint` is added to the message of the latter.
bool FindInstances(const TargetOptions& options, const std::string& noneHint,
                   std::vector<InstanceInfo>* instances, std::string* error);

// With a port: that port on the given host (127.0.0.1 when none). Without: the one instance that
// answers discovery on the host (or the local network). False with `error` when none or several
// answer.
bool ResolveTarget(const TargetOptions& options, Target* target, std::string* error);

// Connects and reads the welcome line. False with `error` when refused, unreachable, lost or when
// the peer is no instance (its first line is not the welcome).
bool OpenSession(const Target& target, LineConnection* connection, std::string* error);

}  // namespace remote_tool
