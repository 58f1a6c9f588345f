#include "remote/server.h"

#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/network_interfaces.h"
#include "remote/command_fields.h"
#include "remote/json_object.h"
#include "remote/json_text.h"
#include "remote/line_buffer.h"
#include "remote/page_view.h"

namespace {

// The server's threads wait at most this long for the network before they look whether Stop wants
// them to end: not every system wakes a wait when its socket is shut down (a datagram receive on
// Windows does not), and Stop is to return within a tenth of a second.
constexpr int kAcceptWaitMs = 50;
constexpr int kDiscoveryReceiveTimeoutMs = 50;
constexpr std::size_t kReceiveChunk = 4096;

std::string MakeInstanceId() {
  std::random_device device;
  const std::uint64_t high = device();
  const std::uint64_t low = device();
  std::mt19937_64 engine(static_cast<std::uint64_t>(platform::MonotonicNs()) ^
                         ((high << 32) | (low & 0xFFFFFFFFu)));
  const std::uint64_t first = engine();
  const std::uint64_t second = engine();
  char text[17];
  std::snprintf(text, sizeof text, "%08X%08X", static_cast<unsigned>(second & 0xFFFFFFFFu),
                static_cast<unsigned>(first & 0xFFFFFFFFu));
  return text;
}

std::string ReadHostName() {
  std::string name;
  return platform::GetHostName(&name) ? name : std::string("REAPER");
}

std::string WelcomeLine(std::uint16_t port) {
  return "{" + JsonQuote(kTypeKey) + ":" + JsonQuote(kWelcomeType) + "," + JsonQuote(kProtocolKey) + ":" +
         std::to_string(ProtocolVersion) + "," + JsonQuote(kPortKey) + ":" + std::to_string(port) + "}\n";
}

// Hands the client what the system takes now, without waiting.
SendOutcome SendWithoutWaiting(platform::SocketHandle socket, OutgoingLines& outgoing) {
  for (;;) {
    std::size_t size = 0;
    const char* data = outgoing.Next(&size);
    if (size == 0) return SendOutcome::Done;
    const long n = platform::SendBytes(socket, data, size);
    if (n < 0) {
      return platform::IsWouldBlockError(platform::LastSocketError()) ? SendOutcome::Blocked
                                                                      : SendOutcome::Gone;
    }
    if (n == 0) return SendOutcome::Blocked;
    outgoing.Sent(static_cast<std::size_t>(n), platform::MonotonicNs());
  }
}

// The line that asks for the compact messages: its command only, whatever else it carries.
bool IsCompactRequest(const std::string& line) {
  const std::optional<std::string> command = ReadStringField(line, kCommandKey);
  const CommandEntry* entry = command ? FindCommand(*command) : nullptr;
  return entry != nullptr && entry->id == CommandId::CompactState;
}

}  // namespace

RemoteServer::RemoteServer() : instanceId(MakeInstanceId()), hostName(ReadHostName()) {}

RemoteServer::~RemoteServer() { Stop(); }

bool RemoteServer::Start() {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  if (running) return true;
  socketLibrary.emplace();
  if (!socketLibrary->Started()) {
    socketLibrary.reset();
    return false;
  }

  listenSocket = platform::OpenTcpSocket();
  platform::Ipv4Endpoint bound;
  bool ok = listenSocket != platform::kInvalidSocket;
  if (ok) {
    platform::SetExclusiveAddressUse(listenSocket);
    ok = platform::BindSocket(listenSocket, platform::Ipv4Endpoint{platform::kAnyAddress, 0}) &&
         platform::ListenSocket(listenSocket) && platform::LocalEndpoint(listenSocket, &bound);
  }
  if (ok) {
    port = bound.port;
    discoverySocket = platform::OpenUdpSocket();
    ok = discoverySocket != platform::kInvalidSocket;
  }
  if (ok) {
    // No address reuse: another program bound to the same port with it would receive the requests.
    platform::SetExclusiveAddressUse(discoverySocket);
    platform::SetBroadcast(discoverySocket);
    ok = platform::BindSocket(discoverySocket,
                              platform::Ipv4Endpoint{platform::kAnyAddress, discoveryPortSetting}) &&
         platform::LocalEndpoint(discoverySocket, &bound);
  }
  if (!ok) {
    CloseServerSockets();
    socketLibrary.reset();
    return false;
  }
  boundDiscoveryPort = bound.port;
  platform::SetReceiveTimeoutMs(discoverySocket, kDiscoveryReceiveTimeoutMs);
  platform::SetNonBlocking(listenSocket, true);

  ReadLocalAddresses();
  running = true;
  try {
    acceptThread = std::thread(&RemoteServer::AcceptLoop, this);
  } catch (const std::system_error&) {
    running = false;
    CloseServerSockets();
    socketLibrary.reset();
    return false;
  }
  try {
    discoveryThread = std::thread(&RemoteServer::DiscoveryLoop, this);
  } catch (const std::system_error&) {
    running = false;
    acceptThread.join();
    CloseServerSockets();
    socketLibrary.reset();
    return false;
  }
  // Only the machine's real name may name it in a page's Host, never the fallback.
  std::string machineName;
  if (!platform::GetHostName(&machineName)) machineName.clear();
  pages.Start(
      pagePortSetting, std::make_shared<const std::string>(PageHello(port, instanceId)), machineName,
      [this](std::uint64_t client, std::string line) { return QueueCommand(client, std::move(line)); });
  return true;
}

void RemoteServer::Stop() {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  if (!running.exchange(false)) return;
  pages.Stop();
  // Shutting the sockets down wakes a wait in progress where the system allows (the waits are short
  // anyway). They are closed only once both threads have ended, so no thread can ever wait on a
  // handle number the system has meanwhile given to someone else.
  platform::ShutdownSocket(listenSocket);
  platform::ShutdownSocket(discoverySocket);
  acceptThread.join();
  discoveryThread.join();
  CloseServerSockets();
  {
    std::lock_guard<std::mutex> lock(clientsLock);
    for (const auto& client : clients) platform::CloseSocket(client.first);
    clients.clear();
    clientsPerAddress.Clear();
  }
  {
    std::lock_guard<std::mutex> lock(queueLock);
    commands.clear();
    shares.clear();
  }
  // The next start has a new page server, which is owed the first state whatever it says.
  lastState.reset();
  socketLibrary.reset();
}

void RemoteServer::CloseServerSockets() {
  platform::CloseSocket(listenSocket);
  listenSocket = platform::kInvalidSocket;
  platform::CloseSocket(discoverySocket);
  discoverySocket = platform::kInvalidSocket;
  boundDiscoveryPort = 0;
}

void RemoteServer::SetCommandHandler(CommandHandler handler) {
  std::lock_guard<std::mutex> lock(callbacksLock);
  commandHandler = std::move(handler);
}

void RemoteServer::SetStateProvider(StateProvider provider) {
  std::lock_guard<std::mutex> lock(callbacksLock);
  stateProvider = std::move(provider);
}

void RemoteServer::SetPageViewProvider(PageViewProvider provider) {
  std::lock_guard<std::mutex> lock(callbacksLock);
  pageViewProvider = std::move(provider);
}

void RemoteServer::SetCommandArrived(CommandArrived arrived) {
  std::lock_guard<std::mutex> lock(queueLock);
  commandArrived = std::move(arrived);
}

void RemoteServer::SetProjectName(const std::string& name) {
  std::lock_guard<std::mutex> lock(infoLock);
  projectName = name;
}

std::string RemoteServer::InstanceId() const {
  std::lock_guard<std::mutex> lock(infoLock);
  return instanceId;
}

void RemoteServer::ReadLocalAddresses() {
  std::vector<std::uint32_t> addresses = platform::LocalIpv4Addresses();
  std::lock_guard<std::mutex> lock(infoLock);
  localAddresses = std::move(addresses);
}

std::vector<std::uint32_t> RemoteServer::LocalAddresses() const {
  std::lock_guard<std::mutex> lock(infoLock);
  return localAddresses;
}

unsigned RemoteServer::ClientCount() const {
  std::lock_guard<std::mutex> lock(clientsLock);
  return static_cast<unsigned>(clients.size()) + pages.PageCount();
}

void RemoteServer::SetPagePorts(PagePortRange ports) {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  pagePortSetting = ports;
}

std::uint16_t RemoteServer::PagePort() const { return pages.Port(); }

std::size_t RemoteServer::OwedBytes() const {
  std::lock_guard<std::mutex> lock(clientsLock);
  std::size_t bytes = 0;
  for (const auto& client : clients) bytes += client.second.outgoing.OwedBytes();
  return bytes;
}

std::uint16_t RemoteServer::Port() const { return running ? port : 0; }

void RemoteServer::SetDiscoveryPort(std::uint16_t discoveryPortToBind) {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  discoveryPortSetting = discoveryPortToBind;
}

std::uint16_t RemoteServer::BoundDiscoveryPort() const { return running ? boundDiscoveryPort : 0; }

void RemoteServer::AcceptLoop() {
  std::vector<platform::SocketHandle> peers;
  while (running) {
    {
      std::lock_guard<std::mutex> lock(clientsLock);
      peers.clear();
      for (const auto& client : clients) peers.push_back(client.first);
    }
    // A phone's line wakes the wait at once, so its command waits only for the next tick; the wait
    // stays bounded, so that Stop is noticed.
    const platform::WaitResult wait = platform::WaitReadableAny(listenSocket, peers, kAcceptWaitMs);
    if (wait == platform::WaitResult::Failed) return;
    if (wait == platform::WaitResult::Ready) AcceptPending();
    ReadClients();
  }
}

void RemoteServer::AcceptPending() {
  for (;;) {
    platform::Ipv4Endpoint peer;
    const platform::SocketHandle socket = platform::AcceptSocket(listenSocket, &peer);
    if (socket == platform::kInvalidSocket) return;
    std::lock_guard<std::mutex> lock(clientsLock);
    if (clients.size() >= kMaxClients || !clientsPerAddress.Take(peer.address)) {
      platform::CloseSocket(socket);
      continue;
    }
    platform::SetNonBlocking(socket, true);
    platform::SetSendBufferBytes(socket, kClientSendBufferBytes);
    // The welcome goes out before the user-interface thread can see the client, so it is always the
    // first line. A failed send is noticed by the next read or send.
    ClientEntry entry;
    entry.serial = nextClientSerial++;
    entry.address = peer.address;
    entry.outgoing.AddLine(std::make_shared<const std::string>(WelcomeLine(port)), platform::MonotonicNs());
    SendWithoutWaiting(socket, entry.outgoing);
    clients[socket] = std::move(entry);
  }
}

void RemoteServer::ReadClients() {
  std::vector<platform::SocketHandle> sockets;
  {
    std::lock_guard<std::mutex> lock(clientsLock);
    sockets.reserve(clients.size());
    for (const auto& client : clients) sockets.push_back(client.first);
  }
  char buffer[kReceiveChunk];
  for (const platform::SocketHandle socket : sockets) {
    // What is left waits for the next pass, which begins at once: the clients share the thread.
    std::size_t bytesTaken = 0;
    std::size_t linesTaken = 0;
    while (running && bytesTaken < kMaxReadBytesPerPass && linesTaken < kMaxLinesPerPass) {
      // The receive happens under the lock: the user-interface thread may drop and close this
      // client at any time, and a closed handle must never be read.
      std::lock_guard<std::mutex> lock(clientsLock);
      const auto client = clients.find(socket);
      if (client == clients.end()) break;
      const std::size_t room = kMaxReadBytesPerPass - bytesTaken;
      const long received =
          platform::ReceiveBytes(socket, buffer, room < sizeof buffer ? room : sizeof buffer);
      if (received > 0) {
        bytesTaken += static_cast<std::size_t>(received);
        if (TakeInput(client->second, buffer, static_cast<std::size_t>(received), &linesTaken)) continue;
      } else if (received < 0 && platform::IsWouldBlockError(platform::LastSocketError())) {
        break;
      }
      DropClient(client);
      break;
    }
  }
}

bool RemoteServer::TakeInput(ClientEntry& client, const char* bytes, std::size_t size, std::size_t* lines) {
  std::vector<std::string> complete;
  std::size_t ignored = SplitLines(client.pendingInput, bytes, size, complete);
  *lines += ignored + complete.size();
  for (std::string& line : complete) {
    if (IsBlankText(line)) {
      ++ignored;
      continue;
    }
    // A phone's first words are a command. Anything else is some other program that found the
    // port (a web page's request that a browser sent here, say), and none of its lines is taken.
    if (!client.spokeJson && !IsJsonObjectText(line)) return false;
    client.spokeJson = true;
    if (IsCompactRequest(line)) {
      if (!client.compact) ++compactClients;
      client.compact = true;
      client.outgoing.DropState();
      continue;
    }
    if (!QueueCommand(client.serial, std::move(line))) return false;
  }
  if (ignored != 0) {
    std::lock_guard<std::mutex> lock(queueLock);
    if (!CountIgnoredLocked(client.serial, ignored)) return false;
  }
  return client.pendingInput.size() <= kMaxPendingInput;
}

bool RemoteServer::CountIgnoredLocked(std::uint64_t client, std::size_t lines) {
  ClientShare& share = shares[client];
  if (share.queued + share.ignored + lines > kMaxQueuedPerClient) return false;
  share.ignored += lines;
  return true;
}

bool RemoteServer::QueueCommand(std::uint64_t client, std::string line) {
  const bool command = IsJsonObjectText(line);
  std::lock_guard<std::mutex> lock(queueLock);
  if (!command) return CountIgnoredLocked(client, 1);
  ClientShare& share = shares[client];
  if (share.queued + share.ignored >= kMaxQueuedPerClient || commands.size() >= kMaxQueuedCommands) {
    if (share.queued + share.ignored == 0) shares.erase(client);
    return false;
  }
  ++share.queued;
  commands.push_back(QueuedCommand{client, std::move(line)});
  if (commandArrived) commandArrived();
  return true;
}

ClientTable::iterator RemoteServer::DropClient(ClientTable::iterator client) {
  if (client->second.compact) --compactClients;
  platform::CloseSocket(client->first);
  clientsPerAddress.Release(client->second.address);
  return clients.erase(client);
}

void RemoteServer::PumpCommands() {
  CommandHandler handler;
  {
    std::lock_guard<std::mutex> lock(callbacksLock);
    handler = commandHandler;
  }
  // Only lines that were there when the call began: a peer that keeps sending cannot keep it going.
  std::size_t available = 0;
  {
    std::lock_guard<std::mutex> lock(queueLock);
    available = commands.size();
    // A new tick: the lines that were never to be performed stop counting against their clients.
    for (auto share = shares.begin(); share != shares.end();) {
      share->second.ignored = 0;
      share = share->second.queued == 0 ? shares.erase(share) : std::next(share);
    }
  }
  const std::int64_t start = platform::MonotonicNs();
  for (std::size_t done = 0; done < available; ++done) {
    std::string line;
    {
      std::lock_guard<std::mutex> lock(queueLock);
      if (commands.empty()) return;  // Stop discarded them
      QueuedCommand& next = commands.front();
      line = std::move(next.line);
      const auto share = shares.find(next.client);
      if (share != shares.end() && --share->second.queued == 0 && share->second.ignored == 0)
        shares.erase(share);
      commands.pop_front();
    }
    if (!handler) continue;
    handler(line);
    if (platform::MonotonicNs() - start >= kPumpBudgetNs) return;
  }
}

void RemoteServer::BroadcastState(bool actionPerformed) {
  if (!running) return;
  BuildState(actionPerformed);
  SendOwed();
}

void RemoteServer::BuildState(bool now) {
  StateProvider provider;
  PageViewProvider pageProvider;
  {
    std::lock_guard<std::mutex> lock(callbacksLock);
    provider = stateProvider;
    pageProvider = pageViewProvider;
  }
  if (!provider) return;
  // Nobody to tell: the tick builds nothing, and the first client is offered the next build.
  if (ClientCount() == 0) return;
  // A state line only for clients that read state lines.
  bool lineWanted = false;
  {
    std::lock_guard<std::mutex> lock(clientsLock);
    lineWanted = clients.size() > compactClients;
  }
  const std::int64_t time = platform::MonotonicNs();
  const std::int64_t interval = lineWanted ? kMinBuildIntervalNs : kPageBuildIntervalNs;
  if (!now && lastBuildTime != 0 && time - lastBuildTime < interval) return;
  std::string text = lineWanted ? provider() : std::string();
  lastBuildTime = time;
  // Every build goes to the pages, changed or not: what a page has not got is worked out per page,
  // and the views coming are what tells the pages that the module is alive.
  if (pageProvider && (pages.PageCount() != 0 || compactClients != 0)) {
    lastView = pageProvider(lineWanted);
    pages.PublishView(lastView);
  }
  if (text.empty()) return;
  text += '\n';
  const bool changed = !lastState || *lastState != text;
  if (changed) lastState = std::make_shared<const std::string>(std::move(text));
  OfferState(lastState, !changed);
}

void RemoteServer::OfferState(const SharedLine& line, bool onlyAwaiting) {
  const std::int64_t now = platform::MonotonicNs();
  std::lock_guard<std::mutex> lock(clientsLock);
  for (auto& client : clients) {
    if (client.second.compact || (onlyAwaiting && !client.second.awaitingFirstState)) continue;
    // Cleared in the same pass as the offer, so a client added meanwhile keeps its mark.
    client.second.awaitingFirstState = false;
    client.second.outgoing.SetState(line, now);
  }
}

void RemoteServer::SendOwed() {
  std::lock_guard<std::mutex> lock(clientsLock);
  if (clients.empty()) return;
  const std::int64_t start = platform::MonotonicNs();
  bool inTime = true;
  // One round over every client, beginning after the one the last pass ended with, so the clients
  // at the end of the table are not the ones that always wait when the time runs out.
  auto client = clients.upper_bound(sendCursor);
  for (std::size_t visited = 0, count = clients.size(); visited < count && !clients.empty(); ++visited) {
    if (client == clients.end()) client = clients.begin();
    OutgoingLines& outgoing = client->second.outgoing;
    SendOutcome outcome = SendOutcome::Blocked;
    if (inTime && (client->second.compact || outgoing.Owed())) {
      outcome = client->second.compact ? SendCompact(client->first, client->second)
                                       : SendWithoutWaiting(client->first, outgoing);
      sendCursor = client->first;
      inTime = platform::MonotonicNs() - start < kSendBudgetNs;
    }
    if (outcome == SendOutcome::Gone || outgoing.Stalled(platform::MonotonicNs())) {
      client = DropClient(client);
    } else {
      ++client;
    }
  }
}

SendOutcome RemoteServer::SendCompact(platform::SocketHandle socket, ClientEntry& client) {
  for (;;) {
    const std::int64_t now = platform::MonotonicNs();
    if (!client.outgoing.Owed()) {
      if (!lastView) return SendOutcome::Done;
      SharedLine message = client.feed.Next(*lastView, now - client.lastCompactNs >= kBeatNs);
      if (!message) return SendOutcome::Done;
      client.outgoing.AddLine(std::move(message), now);
      client.lastCompactNs = now;
    }
    const SendOutcome outcome = SendWithoutWaiting(socket, client.outgoing);
    if (outcome != SendOutcome::Done) return outcome;
  }
}
