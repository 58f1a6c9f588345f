#include "remote/remote_control.h"

#include <utility>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "project/project_memory.h"
#include "remote/commands.h"
#include "remote/server.h"
#include "remote/state_message.h"

void StartRemoteControl() {
  RemoteServer* server = TheRemoteServer();
  if (server == nullptr) return;
  server->SetCommandHandler(HandleRemoteCommand);
  server->SetStateProvider(BuildStateMessage);
  server->SetPageViewProvider([](bool built) { return built ? BuildPageView() : GatherPageView(); });
  server->Start();
}

void StopRemoteControl() {
  if (RemoteServer* server = TheRemoteServer()) server->Stop();
}

void PublishProjectName() {
  if (RemoteServer* server = TheRemoteServer())
    server->SetProjectName(ProjectDisplayName(RememberedProjectPath(TheApp().project)));
}

namespace {

// While the tick performs the phones' lines. A command that asks for the state to go out then leaves
// it to the tick's end, which builds one line showing every command of the tick.
bool g_pumping = false;

void PublishPhoneAccess(const RemoteServer& server) {
  PhoneAccess& shown = TheApp().ui.phones;
  PhoneAccess now;
  now.addresses = server.LocalAddresses();
  if (now.addresses.size() > kMaxPhoneAddresses) now.addresses.resize(kMaxPhoneAddresses);
  now.port = server.PagePort();
  now.connected = server.ClientCount();
  const bool changed =
      now.addresses != shown.addresses || now.port != shown.port || now.connected != shown.connected;
  if (!changed) return;
  shown = std::move(now);
  if (TheApp().ui.page == Page::OPTIONS) TheApp().ui.changed.repaint = true;
}

}  // namespace

void PumpRemoteCommands() {
  RemoteServer* server = TheRemoteServer();
  if (server == nullptr) return;
  // Cleared however the pump ends, or no state would ever leave again.
  struct Pumping {
    Pumping() { g_pumping = true; }
    ~Pumping() { g_pumping = false; }
  } pumping;
  server->PumpCommands();
}

void BroadcastRemoteState() {
  if (g_pumping) return;
  if (RemoteServer* server = TheRemoteServer()) {
    server->BroadcastState(std::exchange(TheApp().ui.actionPerformed, false));
    PublishPhoneAccess(*server);
  }
}
