// The page server's listening socket, its thread, and the views handed to it: one thread runs
// every connection, answered over HTTP (page_server_http.cpp) until it becomes a page
// (page_server_websocket.cpp).
#include "remote/page_server.h"

#include <boost/asio/post.hpp>
#include <chrono>
#include <exception>
#include <utility>

#include "platform/socket.h"
#include "remote/page_server_impl.h"

namespace {

constexpr int kSendBufferBytes = 64 * 1024;
constexpr int kAcceptRetryMs = 100;

}  // namespace

void PageServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors or memory: try again a little later rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(kAcceptRetryMs));
      acceptRetry.async_wait([this](beast::error_code waitError) {
        if (!waitError) Accept();
      });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    // A fixed send buffer: the system would otherwise grow it to megabytes for a phone that
    // stops reading, and hold that many old state lines on the phone's behalf.
    socket.set_option(asio::socket_base::send_buffer_size(kSendBufferBytes), ignored);
    const tcp::endpoint peer = socket.remote_endpoint(ignored);
    const std::uint32_t address = peer.address().is_v4() ? peer.address().to_v4().to_uint() : 0;
    ServeConnection(std::move(socket), *this, address);
    Accept();
  });
}

void PageServer::Impl::CloseAll() {
  beast::error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
  for (PageSession* page : pages) ClosePage(*page);
  for (PlainSession* connection : plain) CloseConnection(*connection);
}

void PageServer::Impl::DeliverNewest() {
  {
    std::lock_guard<std::mutex> lock(stateLock);
    delivered = newest;
    statePosted = false;
  }
  for (PageSession* page : pages) DeliverToPage(*page);
}

PageServer::PageServer() = default;

PageServer::~PageServer() { Stop(); }

bool PageServer::Start(PagePortRange ports, SharedLine welcome, std::string hostName, PageCommandSink sink) {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  if (impl) return true;
  try {
    auto fresh = std::make_unique<Impl>();
    fresh->welcome = std::move(welcome);
    fresh->hostName = std::move(hostName);
    fresh->sink = std::move(sink);
    fresh->pageCount = &pageCount;
    bool listening = false;
    for (unsigned candidate = ports.first; !listening && candidate <= ports.last; ++candidate) {
      beast::error_code ec;
      tcp::acceptor& acceptor = fresh->acceptor;
      acceptor.open(tcp::v4(), ec);
      if (ec) break;
      platform::PrepareFixedPortListener(static_cast<platform::SocketHandle>(acceptor.native_handle()));
      acceptor.bind(tcp::endpoint(tcp::v4(), static_cast<std::uint16_t>(candidate)), ec);
      if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
      if (!ec) {
        listening = true;
      } else {
        acceptor.close(ec);
      }
    }
    if (!listening) return false;
    port = fresh->acceptor.local_endpoint().port();
    fresh->Accept();
    Impl* running = fresh.get();
    thread = std::thread([running] {
      // A handler that throws (out of memory) costs its connection, not the server.
      while (!running->io.stopped()) {
        try {
          running->io.run();
        } catch (const std::exception&) {
        }
      }
    });
    impl = std::move(fresh);
    return true;
  } catch (const std::exception&) {
    port = 0;
    return false;
  }
}

void PageServer::Stop() {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  if (!impl) return;
  Impl* stopping = impl.get();
  asio::post(stopping->io, [stopping] {
    stopping->CloseAll();
    stopping->io.stop();
  });
  thread.join();
  impl.reset();
  port = 0;
}

void PageServer::PublishView(SharedPageView view) {
  std::lock_guard<std::mutex> lifecycle(lifecycleLock);
  if (!impl) return;
  std::lock_guard<std::mutex> lock(impl->stateLock);
  impl->newest = std::move(view);
  // The delivery already on its way takes the newest; without pages there is nobody to wake the
  // server's thread for (a page that opens is sent from the next view).
  if (impl->statePosted || pageCount == 0) return;
  impl->statePosted = true;
  Impl* server = impl.get();
  asio::post(server->io, [server] { server->DeliverNewest(); });
}

std::uint16_t PageServer::Port() const { return port; }

unsigned PageServer::PageCount() const { return pageCount; }
