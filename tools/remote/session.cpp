/*
 * Turns the user's options into an open, checked connection in two steps: ResolveTarget settles on
 * one endpoint, asking the network through FindInstances only when no port was given, and
 * OpenSession connects there and examines the welcome line. Callers run them in that order and
 * stop at the first false, whose `error` is ready to be shown. A connection is usable for commands
 * and states only after OpenSession returned true, with the welcome already consumed.
 */
#include "tools/remote/session.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "remote/protocol.h"
#include "tools/remote/discovery_client.h"
#include "tools/remote/json_fields.h"
#include "tools/remote/net_address.h"

namespace remote_tool {

namespace {

constexpr int kWelcomeWaitMs = 5000;

}  // namespace

bool FindInstances(const TargetOptions& options, const std::string& noneHint,
                   std::vector<InstanceInfo>* instances, std::string* error) {
  // Without a host the request is broadcast; with one, only that address is asked.
  const std::uint32_t address = options.hostGiven ? options.host : kBroadcastAddress;
  const std::string where = options.hostGiven ? FormatIpv4(address) : "the local network";
  DiscoveryOutcome found = Discover(address, options.discoveryPort, kDiscoveryWaitMs);
  if (!found.sent) {
    *error = "cannot send the discovery request to " + where + " (is this machine on a network?)";
    return false;
  }
  if (found.instances.empty()) {
    *error = "no Gigbolt instance answered on " + where + noneHint;
    return false;
  }
  *instances = std::move(found.instances);
  return true;
}

bool ResolveTarget(const TargetOptions& options, Target* target, std::string* error) {
  if (options.portGiven) {
    target->endpoint =
        platform::Ipv4Endpoint{options.hostGiven ? options.host : platform::kLoopbackAddress, options.port};
    target->description = FormatEndpoint(target->endpoint);
    return true;
  }
  std::vector<InstanceInfo> instances;
  const std::string hint =
      " (is the host running with Gigbolt loaded, on the same network? A firewall must let UDP port " +
      std::to_string(options.discoveryPort) + " through)";
  if (!FindInstances(options, hint, &instances, error)) return false;
  // Never picks one by itself, since a command could then reach the wrong show; the message lists
  // every candidate to choose from.
  if (instances.size() > 1) {
    *error = "several Gigbolt instances answered; choose one with --host ADDRESS --port N:";
    for (const InstanceInfo& instance : instances) *error += "\n  " + DescribeInstance(instance);
    return false;
  }
  const InstanceInfo& instance = instances.front();
  target->endpoint = platform::Ipv4Endpoint{instance.address, instance.port};
  target->description = DescribeInstance(instance);
  return true;
}

bool OpenSession(const Target& target, LineConnection* connection, std::string* error) {
  const std::string where = FormatEndpoint(target.endpoint);
  switch (connection->Connect(target.endpoint)) {
    case ConnectResult::Connected:
      break;
    case ConnectResult::Refused:
      *error = "connection refused by " + where +
               ": nothing listens there (the port changes whenever the host starts; "
               "gigbolt-remote discover shows the current one)";
      return false;
    case ConnectResult::Failed:
      *error = "cannot connect to " + where + " (is the address right, and the machine on the network?)";
      return false;
  }
  std::string line;
  // Connecting proves only that something listens there. The wait is limited because another kind
  // of server may stay silent until it is spoken to.
  switch (connection->ReadLine(kWelcomeWaitMs, &line)) {
    case ReadResult::Line:
      break;
    case ReadResult::TimedOut:
      *error = where + " sent no welcome line: it is not a Gigbolt instance";
      connection->Close();
      return false;
    case ReadResult::Lost:
      *error = "connection to " + where + " lost before its welcome line";
      connection->Close();
      return false;
  }
  const nlohmann::json welcome = nlohmann::json::parse(line, nullptr, false);
  // The type is checked before the version, so that a foreign server is not reported as an
  // instance with a wrong protocol. A line that is not JSON does not throw and fails here too.
  if (StringField(welcome, kTypeKey) != kWelcomeType) {
    *error = where + " is not a Gigbolt instance (its first line is no welcome)";
    connection->Close();
    return false;
  }
  const std::int64_t protocol = IntField(welcome, kProtocolKey, 0);
  if (protocol != ProtocolVersion) {
    *error = where + " speaks protocol " + std::to_string(protocol) + "; this remote speaks " +
             std::to_string(ProtocolVersion);
    // From the welcome onwards each failure closes the connection, so the caller is not left with
    // an open one that was refused.
    connection->Close();
    return false;
  }
  return true;
}

}  // namespace remote_tool
