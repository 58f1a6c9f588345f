// The phone page's own server: HTTP for the page, its manifest and its icon, and a WebSocket (/ws)
// that carries command lines from the page and the page's own messages to it (page_view.h): each
// page is sent what changed of the views the remote server publishes, and a beat at least once a
// second while views keep coming. What a line does and when a view is built belong to the remote
// server, which owns this one. The network library stays inside the server's own units
// (page_server*.cpp), so nothing that includes this header pays for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "remote/outgoing_lines.h"
#include "remote/page_view.h"
#include "remote/protocol.h"

// Takes one command line from page `client`; false when the page has to go (its share of the
// command queue is used up).
using PageCommandSink = std::function<bool(std::uint64_t client, std::string line)>;

// The port range the module tries, first to last; {0, 0} lets the system choose (tests).
struct PagePortRange {
  std::uint16_t first = kFirstPagePort;
  std::uint16_t last = kLastPagePort;
};

class PageServer {
 public:
  // A band's phones and tablets with room to spare; the next page is refused with 503.
  static constexpr unsigned kMaxPages = 64;
  // Connections that have not (yet) become a page, each closed after kHeadTimeoutMs without a
  // complete request head.
  static constexpr unsigned kMaxPlainConnections = 64;
  // Connections of one address at once, pages included: one device cannot take the room of the
  // band's phones. The next is answered 503 at once.
  static constexpr unsigned kMaxConnectionsPerAddress = 16;
  // A request head (request line, fields and the empty line that ends them) may be this long.
  static constexpr std::size_t kMaxHeadBytes = 8 * 1024;
  static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
  static constexpr int kHeadTimeoutMs = 10000;
  // A page that answers no ping for this long is closed (a ping goes out at half of it).
  static constexpr int kIdleTimeoutMs = 20000;
  // A page sent nothing for this long is sent an empty NOW with the next view, so that it hears from
  // the module at least once a second while the module runs (views come every 200 ms at most).
  static constexpr std::int64_t kBeatNs = 800000000;
  // Page clients carry this bit in their serial, so they never share one with a TCP client.
  static constexpr std::uint64_t kSerialBit = std::uint64_t(1) << 63;

  PageServer();
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Listens on the first free port of `ports` on every IPv4 interface and starts the server's
  // thread. `welcome` is the first message of every page, `hostName` the machine's name a page may be
  // opened by. False (and nothing running) when every port is taken.
  bool Start(PagePortRange ports, SharedLine welcome, std::string hostName, PageCommandSink sink);
  // Closes every connection and ends the thread; returns promptly however many pages are open.
  void Stop();

  // The newest view for every open page. A page is sent, one message at a time, what it is owed by
  // the newest view when its last message is written: one that reads slowly skips the views it had
  // no time for and is never owed a backlog. A page whose message has not gone out within
  // OutgoingLines::kStallLimitNs is closed.
  void PublishView(SharedPageView view);

  // The listening port while running, else 0.
  std::uint16_t Port() const;
  // Open pages (upgraded WebSocket connections).
  unsigned PageCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
  std::thread thread;
  std::mutex lifecycleLock;
  std::atomic<std::uint16_t> port{0};
  std::atomic<unsigned> pageCount{0};
};
