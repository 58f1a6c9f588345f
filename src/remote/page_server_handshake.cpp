// The page server's WebSocket handshake: a connection that asked for the WebSocket becomes a page.
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/product_names.h"
#include "remote/page_server_page.h"

namespace websocket = beast::websocket;

namespace {

// Close codes a peer may send: those the standard defines for use (1000-1003, 1007-1014) and the
// ranges of libraries and applications (3000-4999). The WebSocket stream refuses the others below
// 3000 itself.
bool IsAllowedCloseCode(std::uint16_t code) { return code < 5000; }

}  // namespace

PageSession::PageSession(tcp::socket socket, PageServer::Impl& server, AddressHold hold)
    : ws(std::move(socket)), server(server), hold(std::move(hold)) {}

PageSession::~PageSession() {
  if (!open) return;
  server.pages.erase(this);
  --*server.pageCount;
}

void PageSession::Accept(PageRequestHead request) {
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = std::chrono::milliseconds(PageServer::kHeadTimeoutMs);
  timeouts.idle_timeout = std::chrono::milliseconds(PageServer::kIdleTimeoutMs);
  timeouts.keep_alive_pings = true;
  ws.set_option(timeouts);
  ws.read_message_max(PageServer::kMaxMessageBytes);
  ws.auto_fragment(false);
  ws.set_option(websocket::stream_base::decorator(
      [](websocket::response_type& response) { response.set(http::field::server, GIGBOLT_NAME); }));
  ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
    if (kind == websocket::frame_type::close && !IsAllowedCloseCode(ws.reason().code)) FailProtocol();
  });
  server.pages.insert(this);
  ++*server.pageCount;
  open = true;
  ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->Accepted(ec); });
}

void PageSession::Accepted(beast::error_code ec) {
  if (ec) return;
  ready = true;
  serial = PageServer::kSerialBit | server.nextSerial++;
  hello = server.welcome;
  {
    std::lock_guard<std::mutex> lock(server.stateLock);
    server.delivered = server.newest;
  }
  SendNext();
  Read();
}

void OpenPage(tcp::socket socket, PageServer::Impl& server, AddressHold hold, PageRequestHead request) {
  std::make_shared<PageSession>(std::move(socket), server, std::move(hold))->Accept(std::move(request));
}
