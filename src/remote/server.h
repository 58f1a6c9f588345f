// The remote-control server: a TCP line server for phones, the UDP discovery responder and the
// phone page's server, whose pages are clients like the others. It moves lines only; what a command does and
// what the state says belong to the two installed function objects, which it calls on the user-interface
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"
#include "remote/address_limit.h"
#include "remote/outgoing_lines.h"
#include "remote/page_server.h"
#include "remote/page_view.h"
#include "remote/protocol.h"

// Performs one command line (without its line end).
using CommandHandler = std::function<void(const std::string& line)>;
// Builds the current state text (without line end); an empty text sends nothing.
using StateProvider = std::function<std::string()>;
// The phone page's view of the state: of the one the state provider has just built when `built`, else
// gathered afresh (no client wanted a state line); null sends the pages nothing.
using PageViewProvider = std::function<SharedPageView(bool built)>;
// Told that a command line was queued, on the thread that queued it.
using CommandArrived = std::function<void()>;

// One connected phone.
struct ClientEntry {
  std::uint64_t serial = 0;        // unique for the server's lifetime, unlike the socket handle
  std::uint32_t address = 0;       // the peer's
  bool spokeJson = false;          // its first line that is not blank was a JSON object
  std::string pendingInput;        // received after the last line feed
  bool awaitingFirstState = true;  // has not yet received a state line
  OutgoingLines outgoing;          // what the system has not taken yet
  bool compact = false;            // asked for the compact messages instead of state lines
  PageFeed feed;                   // what a compact client has been sent of the views
  std::int64_t lastCompactNs = 0;  // when a compact client was last handed a message
};
using ClientTable = std::map<platform::SocketHandle, ClientEntry>;

// A received command line and the client it came from.
struct QueuedCommand {
  std::uint64_t client = 0;
  std::string line;
};
using CommandQueue = std::deque<QueuedCommand>;

enum class SendOutcome { Done, Blocked, Gone };

class RemoteServer {
 public:
  // A peer that sends this much without a line feed is dropped.
  static constexpr std::size_t kMaxPendingInput = 64 * 1024;
  // Lines of one client still waiting to be performed, with the lines it sent since the last
  // PumpCommands that are performed never (blank, or not a JSON object); a client whose line would
  // exceed this is dropped, so one phone's flood, empty lines included, never fills the queue for the
  // others nor keeps the server reading for it.
  static constexpr std::size_t kMaxQueuedPerClient = 256;
  // One pass of the server's thread reads at most this much of one client, and stops reading it once
  // it has taken this many lines, so a peer that sends without pause cannot hold up the others (or
  // Stop) for longer than that.
  static constexpr std::size_t kMaxReadBytesPerPass = 16 * 1024;
  static constexpr std::size_t kMaxLinesPerPass = 64;
  // Lines of all clients waiting; a client whose line would exceed this is dropped.
  static constexpr std::size_t kMaxQueuedCommands = 4096;
  // PumpCommands performs lines for at most this long (at least one line), so a flood of commands
  // cannot starve the timer tick; the rest waits for the next tick, in order.
  static constexpr std::int64_t kPumpBudgetNs = 15000000;
  // Phones connected at once; the next one is closed as soon as it is accepted, so a crowd of
  // connections cannot use up the host's sockets, memory or tick time.
  static constexpr std::size_t kMaxClients = 256;
  // Connections of one address at once, so one device cannot take the room of every phone.
  static constexpr std::size_t kMaxClientsPerAddress = 32;
  // What the system may hold for one phone. Left to itself it grows this to megabytes for a phone
  // that does not read, and copying state lines into hundreds of such buffers every tick would
  // cost the phones that do read their turn; this much still holds several state lines, far more
  // than a phone on a wireless network needs in flight.
  static constexpr int kClientSendBufferBytes = 256 * 1024;
  // One broadcast hands lines to the system for at most this long; clients not reached by then are
  // served first by the next one, so a send never holds up the host's tick for long.
  static constexpr std::int64_t kSendBudgetNs = 4000000;
  // A compact client handed nothing for this long is handed an empty NOW at the next send.
  static constexpr std::int64_t kBeatNs = PageServer::kBeatNs;
  // Without a user's action the state is built at most this often.
  static constexpr std::int64_t kMinBuildIntervalNs = 50000000;
  // The same when only pages and compact clients listen: they show whole seconds, so a view this
  // often keeps their clocks within a fifth of a second and leaves the user-interface thread alone.
  static constexpr std::int64_t kPageBuildIntervalNs = 200000000;
  // Interfaces come and go (the laptop joins the venue's Wi-Fi); the discovery thread asks the system
  // this often, so the user-interface thread never waits for the answer.
  static constexpr std::int64_t kAddressRefreshNs = 2000000000;

  // Fixes the instance id and reads the host name; opens nothing.
  RemoteServer();
  // Stops first.
  ~RemoteServer();
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  // Opens the listener (on a port the system chooses) and the discovery socket, and starts both
  // threads; then the phone page's server, without which the rest runs as well. True when running,
  // also when it already was.
  bool Start();
  // Ends every thread and closes every socket; queued commands are discarded. Does nothing when
  // not running.
  void Stop();

  void SetCommandHandler(CommandHandler handler);
  void SetStateProvider(StateProvider provider);
  void SetPageViewProvider(PageViewProvider provider);
  // Called on the thread that queued a command line, after it was queued (empty: nothing is called);
  // it wakes the user-interface thread, which then calls PumpCommands. Once this returns, the one set
  // before is neither running nor called again.
  void SetCommandArrived(CommandArrived arrived);

  // User-interface thread: performs the command lines received before the call, oldest first, until
  // kPumpBudgetNs have passed; lines left over are performed first by the next call.
  void PumpCommands();
  // User-interface thread: builds the state at once when `actionPerformed` (a user's action changed
  // it: the phones see that in the tick that performed it), else at most every kMinBuildIntervalNs
  // (playback's progress), and offers it when it changed (and to clients that have not had one yet),
  // and the page's view of it to the pages; then hands every client what it is owed, within
  // kSendBudgetNs. Nothing is built while no client and no page is connected.
  void BroadcastState(bool actionPerformed = false);

  // Any thread: queues a command line of client `client` under the same bounds as a line a TCP
  // client sends; false when the line would exceed them and the client has to go. Only a JSON object
  // is a command: any other line is never performed, but counts against the client's share until the
  // next PumpCommands.
  bool QueueCommand(std::uint64_t client, std::string line);

  void SetProjectName(const std::string& name);
  std::string InstanceId() const;
  // The machine's IPv4 addresses (host byte order) as last read; read at Start, then every
  // kAddressRefreshNs on the discovery thread.
  std::vector<std::uint32_t> LocalAddresses() const;
  // TCP clients and open phone pages.
  unsigned ClientCount() const;
  // Bytes the clients are owed in all, each client's share counted (for tests and diagnostics).
  std::size_t OwedBytes() const;

  // The ports the phone page's server tries at the next Start.
  void SetPagePorts(PagePortRange ports);
  // The phone page's port while it is served, else 0.
  std::uint16_t PagePort() const;

  // The listener's port while running, else 0.
  std::uint16_t Port() const;
  // The UDP port for discovery requests from the next Start on (DiscoveryPort by default; 0 lets the
  // system choose, which tests use so that parallel runs never collide).
  void SetDiscoveryPort(std::uint16_t discoveryPortToBind);
  // The UDP port actually bound while running, else 0.
  std::uint16_t BoundDiscoveryPort() const;

 private:
  void AcceptLoop();
  void AcceptPending();
  void ReadClients();
  // Appends received bytes and queues each complete line, adding how many it took to `lines`; false
  // when the client must be dropped: its share is used up, or its first line that is not blank is
  // not a JSON object (an HTTP request, say: nothing of such a peer is performed).
  bool TakeInput(ClientEntry& client, const char* bytes, std::size_t size, std::size_t* lines);
  // Counts `lines` lines of `client` that are never performed against its share; false when that
  // exceeds it. queueLock held.
  bool CountIgnoredLocked(std::uint64_t client, std::size_t lines);
  void DiscoveryLoop();
  // Asks the system for the machine's addresses and keeps them for LocalAddresses.
  void ReadLocalAddresses();
  // When `now`, else at most every kMinBuildIntervalNs: builds the state and offers it when it
  // changed (and to clients that have not had one yet).
  void BuildState(bool now);
  // The following take clientsLock.
  // Makes the line the next state of every client, or only of those still awaiting their first
  // state, and clears their marks.
  void OfferState(const SharedLine& line, bool onlyAwaiting);
  // Hands each client what it is owed until kSendBudgetNs have passed, starting after the client the
  // last pass ended with; drops clients that are gone or stalled.
  void SendOwed();
  // Hands a compact client what it is owed by the newest view, one message at a time, as far as the
  // system takes it.
  SendOutcome SendCompact(platform::SocketHandle socket, ClientEntry& client);
  // Closes the client's socket and forgets it; clientsLock held.
  ClientTable::iterator DropClient(ClientTable::iterator client);
  void CloseServerSockets();

  std::atomic<bool> running{false};
  // Held from a successful Start to the Stop that follows it.
  std::optional<platform::SocketLibrary> socketLibrary;
  std::thread acceptThread;
  platform::SocketHandle listenSocket = platform::kInvalidSocket;
  std::uint16_t port = 0;
  platform::SocketHandle discoverySocket = platform::kInvalidSocket;
  std::thread discoveryThread;
  mutable std::mutex clientsLock;
  ClientTable clients;
  std::mutex queueLock;
  CommandQueue commands;
  struct ClientShare {
    std::size_t queued = 0;   // lines in `commands`
    std::size_t ignored = 0;  // lines never performed, since the last PumpCommands
  };
  std::map<std::uint64_t, ClientShare> shares;             // guarded by queueLock, like `commands`
  AddressCounts clientsPerAddress{kMaxClientsPerAddress};  // guarded by clientsLock
  std::uint64_t nextClientSerial = 1;                      // accept thread only
  std::mutex callbacksLock;
  CommandHandler commandHandler;
  StateProvider stateProvider;
  PageViewProvider pageViewProvider;
  // Guarded by queueLock, and called with it held.
  CommandArrived commandArrived;
  SharedLine lastState;     // the newest state line offered, with its line end
  SharedPageView lastView;  // the newest page view built (user-interface thread)
  std::atomic<unsigned> compactClients{0};
  platform::SocketHandle sendCursor = 0;  // the client after which the next send pass begins
  std::int64_t lastBuildTime = 0;
  std::string instanceId;
  std::string projectName = "Untitled Project";
  std::string hostName;
  std::vector<std::uint32_t> localAddresses;  // guarded by infoLock, like the three above
  mutable std::mutex infoLock;
  std::mutex lifecycleLock;
  std::uint16_t discoveryPortSetting = DiscoveryPort;
  std::uint16_t boundDiscoveryPort = 0;
  PagePortRange pagePortSetting;
  PageServer pages;
};
