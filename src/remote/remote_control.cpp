/*
 * Ties the remote server to the module's state: command lines go in through HandleRemoteCommand,
 * and states come out of one gathering that both the line and the page view are written from. On
 * each broadcast the server either calls BuildStateMessage and then BuildPageView, which reuses
 * that gathering, or GatherPageView alone when no line is wanted.
 */
#include "remote/remote_control.h"

#include <utility>

#include "app/app_state.h"
#include "project/project_memory.h"
#include "remote/commands.h"

namespace {

void PublishPhoneAccess(const RemoteServer& server, InterfaceState& ui) {
  PhoneAccess& shown = ui.phones;
  PhoneAccess now;
  now.addresses = server.LocalAddresses();
  // Cut before the comparison: the full list would differ from the shortened one kept in the
  // interface, and every call would count as a change.
  if (now.addresses.size() > kMaxPhoneAddresses) now.addresses.resize(kMaxPhoneAddresses);
  now.port = server.PagePort();
  now.connected = server.ClientCount();
  const bool changed =
      now.addresses != shown.addresses || now.port != shown.port || now.connected != shown.connected;
  if (!changed) return;
  shown = std::move(now);
  if (ui.page == Page::OPTIONS) ui.changed.repaint = true;
}

}  // namespace

RemoteControl::RemoteControl(AppState& app, const RemotePorts& ports) : app_(app) {
  server_.SetDiscoveryPort(ports.discovery);
  server_.SetPagePorts(ports.pages);
}

RemoteControl::~RemoteControl() { Stop(); }

void RemoteControl::Start() {
  server_.SetCommandHandler([this](const std::string& line) { HandleCommand(line); });
  server_.SetStateProvider([this] { return BuildStateMessage(); });
  // True means BuildStateMessage has just run in the same pass, so its gathering is still current.
  server_.SetPageViewProvider([this](bool built) { return built ? BuildPageView() : GatherPageView(); });
  server_.Start();
}

void RemoteControl::Stop() { server_.Stop(); }

void RemoteControl::PublishProjectName() {
  server_.SetProjectName(ProjectDisplayName(RememberedProjectPath(app_.project)));
}

void RemoteControl::PumpCommands() {
  // Cleared however the pump ends, or no state would ever leave again.
  struct Pumping {
    explicit Pumping(bool& flag) : flag_(flag) { flag_ = true; }
    ~Pumping() { flag_ = false; }
    bool& flag_;
  } pumping(pumping_);
  server_.PumpCommands();
}

void RemoteControl::BroadcastState() {
  // Returning before the exchange below leaves actionPerformed set, so the call after the pump
  // still builds at once.
  if (pumping_) return;
  server_.BroadcastState(std::exchange(app_.ui.actionPerformed, false));
  PublishPhoneAccess(server_, app_.ui);
}

void RemoteControl::HandleCommand(const std::string& line) { HandleRemoteCommand(app_, line); }

std::string RemoteControl::BuildStateMessage() {
  GatherStateMessage(app_, server_, gathered_);
  return writer_.Line(gathered_);
}

SharedPageView RemoteControl::BuildPageView() { return writer_.View(gathered_); }

SharedPageView RemoteControl::GatherPageView() {
  GatherStateMessage(app_, server_, gathered_);
  return writer_.View(gathered_);
}
