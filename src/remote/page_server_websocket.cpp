// The page server's open pages: command lines read from each page's WebSocket, and the messages it is
// owed by the newest view written to it.
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "remote/page_server_page.h"

namespace {

// A command line is one line: a message that holds a line end would be two.
bool IsOneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// The close frame that fails a connection for breaking the protocol (1002), as a server sends it.
constexpr unsigned char kProtocolErrorClose[] = {0x88, 0x02, 0x03, 0xEA};

}  // namespace

void PageSession::Deliver() {
  if (!ready) return;
  if (writing) {
    if (platform::MonotonicNs() - writeStartNs >= OutgoingLines::kStallLimitNs) Close();
    return;
  }
  SendNext();
}

void PageSession::Close() {
  beast::error_code ignored;
  ws.next_layer().close(ignored);
}

void PageSession::Read() {
  ws.async_read(input,
                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->Received(ec); });
}

void PageSession::Received(beast::error_code ec) {
  if (ec) return;  // closed, timed out or refused (too long, not UTF-8): the stream has ended it
  // Every message counts against the page's share, the empty ones and those that are no command
  // line too, so a flood of them costs this page its connection, not the others their turn.
  std::string line;
  if (ws.got_text()) line = beast::buffers_to_string(input.data());
  if (!IsOneLine(line)) line.clear();
  input.consume(input.size());
  if (!server.sink(serial, std::move(line))) return Close();
  Read();
}

// The stream would answer a close code beyond the allowed ranges with the same code; the standard
// has the connection failed with 1002 instead. Our frame goes out only between two of ours (a
// write under way would be cut); then the connection ends, and the stream's own answer with it.
void PageSession::FailProtocol() {
  tcp::socket& socket = ws.next_layer();
  beast::error_code ignored;
  if (!writing) {
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(kProtocolErrorClose), ignored);
  }
  socket.shutdown(tcp::socket::shutdown_both, ignored);
}

// One message at a time: a message is written whole, so the next one waits for it, and what the
// next one says is decided only then, from the newest view.
void PageSession::SendNext() {
  if (writing) return;
  const std::int64_t now = platform::MonotonicNs();
  SharedLine message = std::move(hello);
  hello.reset();
  if (!message && server.delivered)
    message = feed.Next(*server.delivered, now - lastSentNs >= PageServer::kBeatNs);
  if (!message) return;
  writing = true;
  writeStartNs = now;
  const std::size_t size =
      !message->empty() && message->back() == '\n' ? message->size() - 1 : message->size();
  ws.text(true);
  ws.async_write(
      asio::buffer(message->data(), size),
      [self = shared_from_this(), message](beast::error_code ec, std::size_t) { self->Written(ec); });
}

void PageSession::Written(beast::error_code ec) {
  writing = false;
  lastSentNs = platform::MonotonicNs();
  if (ec) return;
  SendNext();
}

void DeliverToPage(PageSession& page) { page.Deliver(); }

void ClosePage(PageSession& page) { page.Close(); }
