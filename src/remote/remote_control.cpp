#include "remote/remote_control.h"

#include "host/project_change.h"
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

void BroadcastRemoteState() {
  if (RemoteServer* server = TheRemoteServer()) server->BroadcastState();
}
