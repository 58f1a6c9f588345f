#include "remote/remote_control.h"

#include "app/interface_state.h"
#include "platform/clock.h"
#include "platform/network_interfaces.h"
#include "project/project_memory.h"
#include "remote/commands.h"
#include "remote/server.h"
#include "remote/state_message.h"

void StartRemoteControl() {
  RemoteServer* server = TheRemoteServer();
  if (server == nullptr) return;
  server->SetCommandHandler(HandleRemoteCommand);
  server->SetStateProvider(BuildStateMessage);
  server->Start();
}

void StopRemoteControl() {
  if (RemoteServer* server = TheRemoteServer()) server->Stop();
}

void PublishProjectName() {
  if (RemoteServer* server = TheRemoteServer())
    server->SetProjectName(ProjectDisplayName(RememberedProjectPath()));
}

void PumpRemoteCommands() {
  if (RemoteServer* server = TheRemoteServer()) server->PumpCommands();
}

namespace {

// Interfaces come and go (the laptop joins the venue's Wi-Fi); asking the system each tick would cost
// more than the answer is worth.
constexpr std::int64_t kAddressRefreshNs = 2000000000;

void PublishPhoneAccess(const RemoteServer& server) {
  PhoneAccess& shown = TheInterface().phones;
  PhoneAccess now = shown;
  const std::int64_t time = platform::MonotonicNs();
  if (shown.addressesReadNs == 0 || time - shown.addressesReadNs >= kAddressRefreshNs) {
    now.addresses = platform::LocalIpv4Addresses();
    if (now.addresses.size() > kMaxPhoneAddresses) now.addresses.resize(kMaxPhoneAddresses);
    now.addressesReadNs = time;
  }
  now.port = server.PagePort();
  now.connected = server.ClientCount();
  const bool changed =
      now.addresses != shown.addresses || now.port != shown.port || now.connected != shown.connected;
  shown = now;
  if (changed && TheInterface().page == Page::OPTIONS) TheInterface().changed.repaint = true;
}

}  // namespace

void BroadcastRemoteState() {
  if (RemoteServer* server = TheRemoteServer()) {
    server->BroadcastState();
    PublishPhoneAccess(*server);
  }
}
