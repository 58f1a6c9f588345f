// The module's remote control, from its load to its unload: the server, and what the state line keeps
// between lines. The timer tick and the entry point drive it, on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "remote/page_server.h"
#include "remote/page_view.h"
#include "remote/protocol.h"
#include "remote/server.h"
#include "remote/state_message.h"

class AppState;

// What the server binds: the product's ports unless an in-process host (a test, a benchmark) lets the
// system choose them, so that runs side by side never meet.
struct RemotePorts {
  std::uint16_t discovery = DiscoveryPort;
  PagePortRange pages;
};

class RemoteControl {
 public:
  // Opens nothing yet.
  RemoteControl(AppState& app, const RemotePorts& ports);
  // Stops first.
  ~RemoteControl();
  RemoteControl(const RemoteControl&) = delete;
  RemoteControl& operator=(const RemoteControl&) = delete;

  // Installs the command handler and the state providers, then starts the server. When the server
  // cannot start (no network, the discovery port taken) the module runs without remote control.
  void Start();
  void Stop();

  // The current project's display name, for the discovery replies.
  void PublishProjectName();
  // Performs the command lines the phones sent since the last call.
  void PumpCommands();
  // Sends the state to the phones when it changed, and keeps what the OPTIONS page says about phones
  // current. The state is built at once after a user's action (the interface's actionPerformed, which
  // this takes), else at most every 50 ms. Called while PumpCommands performs a command it does
  // nothing: the tick's own call after the pump sends the one line that shows all of them.
  void BroadcastState();

  // Performs one command line as the server's handler does.
  void HandleCommand(const std::string& line);
  // The server's state provider: the state gathered now, as its line.
  std::string BuildStateMessage();
  // The page's view of what the last BuildStateMessage gathered.
  SharedPageView BuildPageView();
  // The page's view of the state now, gathered afresh, for when no state line is wanted.
  SharedPageView GatherPageView();

  RemoteServer& Server() { return server_; }
  const RemoteServer& Server() const { return server_; }

 private:
  AppState& app_;
  StateMessage gathered_;  // one value serves every line and the page's view of the same gathering
  StateWriter writer_;
  // While the tick performs the phones' lines. A command that asks for the state to go out then
  // leaves it to the tick's end, which builds one line showing every command of the tick.
  bool pumping_ = false;
  // Last: it stops, and so calls nothing of the above, before they go.
  RemoteServer server_;
};
