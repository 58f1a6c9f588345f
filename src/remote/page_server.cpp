// The phone page's server on Boost.Beast over Boost.Asio: one thread runs every connection. This is
// the only file that sees the network library.
#include "remote/page_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <optional>
#include <set>
#include <utility>

#include "platform/clock.h"
#include "platform/product_names.h"
#include "platform/socket.h"
#include "remote/address_limit.h"
#include "remote/page_request.h"
#include "remote/phone_page.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

class PageSession;
class PlainSession;

struct PageServer::Impl {
  // Declared before the io_context, so they outlive the sessions its handlers still hold when it
  // is destroyed.
  SharedLine welcome;
  std::string hostName;
  PageCommandSink sink;
  std::set<PageSession*> pages;
  std::set<PlainSession*> plain;
  std::atomic<unsigned>* pageCount = nullptr;  // the owner's, read by other threads
  std::uint64_t nextSerial = 1;
  AddressCounts connectionsPerAddress{PageServer::kMaxConnectionsPerAddress};
  std::mutex stateLock;
  SharedPageView newest;  // guarded by stateLock, like statePosted
  bool statePosted = false;
  SharedPageView delivered;  // the newest the server's thread has taken
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer acceptRetry{io};

  void Accept();
  void CloseAll();
  void DeliverNewest();
};

namespace {

constexpr int kSendBufferBytes = 64 * 1024;
constexpr int kAcceptRetryMs = 100;

// The page may open its WebSocket on this host's port or, after the module came back on another
// one, on any port of the page's range.
const std::string& PagePolicy() {
  static const std::string policy = [] {
    std::string text = "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'";
    for (unsigned port = kFirstPagePort; port <= kLastPagePort; ++port) text += " ws://*:" + std::to_string(port);
    return text + "; img-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
  }();
  return policy;
}

std::string_view Field(const http::request<http::empty_body>& request, http::field name) {
  const auto found = request.find(name);
  return found == request.end() ? std::string_view()
                                : std::string_view(found->value().data(), found->value().size());
}

// A command line is one line: a message that holds a line end would be two.
bool IsOneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// Close codes a peer may send: those the standard defines for use (1000-1003, 1007-1014) and the
// ranges of libraries and applications (3000-4999). The WebSocket stream refuses the others below
// 3000 itself.
bool IsAllowedCloseCode(std::uint16_t code) { return code < 5000; }

// The close frame that fails a connection for breaking the protocol (1002), as a server sends it.
constexpr unsigned char kProtocolErrorClose[] = {0x88, 0x02, 0x03, 0xEA};

}  // namespace

// One open page: its command lines go to the sink, and it is sent the welcome, then what it is owed
// by the newest view (PageFeed), one message at a time.
class PageSession : public std::enable_shared_from_this<PageSession> {
 public:
  PageSession(tcp::socket socket, PageServer::Impl& server, AddressHold hold)
      : ws(std::move(socket)), server(server), hold(std::move(hold)) {}
  ~PageSession() {
    if (!open) return;
    server.pages.erase(this);
    --*server.pageCount;
  }

  void Accept(http::request<http::empty_body> request) {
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
    // Counted from the start, so that the limit also holds for handshakes under way.
    server.pages.insert(this);
    ++*server.pageCount;
    open = true;
    ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) { self->Accepted(ec); });
  }

  // A new view came: sends what it owes unless a message is still going out; a page whose message
  // has not gone out for the stall limit is closed.
  void Deliver() {
    if (!ready) return;
    if (writing) {
      if (platform::MonotonicNs() - writeStartNs >= OutgoingLines::kStallLimitNs) Close();
      return;
    }
    SendNext();
  }

  void Close() {
    beast::error_code ignored;
    beast::get_lowest_layer(ws).socket().close(ignored);
  }

  std::uint64_t serial = 0;

 private:
  void Accepted(beast::error_code ec) {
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

  void Read() {
    ws.async_read(input,
                  [self = shared_from_this()](beast::error_code ec, std::size_t) { self->Received(ec); });
  }

  void Received(beast::error_code ec) {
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
  void FailProtocol() {
    tcp::socket& socket = beast::get_lowest_layer(ws).socket();
    beast::error_code ignored;
    if (!writing) {
      socket.non_blocking(true, ignored);
      socket.write_some(asio::buffer(kProtocolErrorClose), ignored);
    }
    socket.shutdown(tcp::socket::shutdown_both, ignored);
  }

  // One message at a time: a message is written whole, so the next one waits for it, and what the
  // next one says is decided only then, from the newest view.
  void SendNext() {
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

  void Written(beast::error_code ec) {
    writing = false;
    lastSentNs = platform::MonotonicNs();
    if (ec) return;
    SendNext();
  }

  websocket::stream<beast::tcp_stream> ws;
  PageServer::Impl& server;
  AddressHold hold;
  beast::flat_buffer input;
  SharedLine hello;  // the welcome, until it goes out
  PageFeed feed;
  bool writing = false;
  std::int64_t writeStartNs = 0;
  std::int64_t lastSentNs = 0;
  bool open = false;
  bool ready = false;
};

// A connection before it asks for the WebSocket: request heads, answered one after the other.
class PlainSession : public std::enable_shared_from_this<PlainSession> {
 public:
  PlainSession(tcp::socket socket, PageServer::Impl& server) : stream(std::move(socket)), server(server) {
    server.plain.insert(this);
  }
  ~PlainSession() { server.plain.erase(this); }

  // Counts the connection against its address from now on.
  void Hold(AddressHold counted) { hold = std::move(counted); }
  void Start() { ReadHead(); }

  // Answers 503 and closes: for a connection beyond the limits.
  void Refuse() {
    keepAlive = false;
    Respond(http::status::service_unavailable, "text/plain; charset=utf-8", "too many connections\n");
  }

  void Close() {
    beast::error_code ignored;
    stream.socket().close(ignored);
  }

 private:
  void ReadHead() {
    parser.emplace();
    parser->header_limit(PageServer::kMaxHeadBytes);
    parser->body_limit(0);
    stream.expires_after(std::chrono::milliseconds(PageServer::kHeadTimeoutMs));
    http::async_read(
        stream, buffer, *parser,
        [self = shared_from_this()](beast::error_code ec, std::size_t size) { self->HeadRead(ec, size); });
  }

  // `size`: the bytes of the head the parser took (there is no body).
  void HeadRead(beast::error_code ec, std::size_t size) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::operation_aborted)
      return Close();
    keepAlive = false;
    head = false;
    // The parser's own limit leaves the request line out; the head's limit is the whole head.
    if (ec == http::error::header_limit || (!ec && size > PageServer::kMaxHeadBytes))
      return Respond(http::status::request_header_fields_too_large, "text/plain; charset=utf-8",
                     "request head too large\n");
    if (ec) return Respond(http::status::bad_request, "text/plain; charset=utf-8", "bad request\n");

    http::request<http::empty_body>& request = parser->get();
    keepAlive = request.keep_alive();
    head = request.method() == http::verb::head;
    PageRequest asked;
    asked.method = std::string_view(request.method_string().data(), request.method_string().size());
    asked.target = std::string_view(request.target().data(), request.target().size());
    asked.host = Field(request, http::field::host);
    asked.hostFields = request.count(http::field::host);
    asked.hasOrigin = request.find(http::field::origin) != request.end();
    asked.origin = Field(request, http::field::origin);
    asked.upgrade = websocket::is_upgrade(request);
    const PageAnswer answer = AnswerPageRequest(asked, server.hostName);
    switch (answer.resource) {
      case PageResource::Socket:
        if (server.pages.size() >= PageServer::kMaxPages) return Refuse();
        stream.expires_never();
        std::make_shared<PageSession>(stream.release_socket(), server, std::move(hold))
            ->Accept(parser->release());
        return;
      case PageResource::Page:
        return Respond(http::status::ok, "text/html; charset=utf-8", PhonePage());
      case PageResource::Manifest:
        return Respond(http::status::ok, "application/manifest+json", PhoneManifest());
      case PageResource::Icon:
        return Respond(http::status::ok, "image/png", PhoneIcon());
      case PageResource::LargeIcon:
        return Respond(http::status::ok, "image/png", PhoneIconLarge());
      case PageResource::None:
        break;
    }
    if (answer.status != 404) keepAlive = false;
    Respond(static_cast<http::status>(answer.status), "text/plain; charset=utf-8",
            std::string(http::obsolete_reason(static_cast<http::status>(answer.status))) + "\n");
  }

  // The answer to a HEAD request is the one to GET without its body.
  void Respond(http::status status, const char* type, const std::string& body) {
    if (head) {
      auto response = std::make_shared<http::response<http::empty_body>>(status, 11);
      Describe(*response, type);
      response->content_length(body.size());
      return Write(response);
    }
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    Describe(*response, type);
    response->body() = body;
    response->prepare_payload();
    Write(response);
  }

  template <typename Response>
  void Describe(Response& response, const char* type) const {
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-cache");
    response.set("X-Content-Type-Options", "nosniff");
    if (response.result() == http::status::ok) response.set("Content-Security-Policy", PagePolicy());
    response.keep_alive(keepAlive);
  }

  template <typename Response>
  void Write(const std::shared_ptr<Response>& response) {
    stream.expires_after(std::chrono::milliseconds(PageServer::kHeadTimeoutMs));
    http::async_write(
        stream, *response,
        [self = shared_from_this(), response](beast::error_code ec, std::size_t) { self->Responded(ec); });
  }

  void Responded(beast::error_code ec) {
    if (ec || !keepAlive) {
      beast::error_code ignored;
      stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
      return;
    }
    ReadHead();
  }

  beast::tcp_stream stream;
  PageServer::Impl& server;
  AddressHold hold;
  beast::flat_buffer buffer;
  std::optional<http::request_parser<http::empty_body>> parser;
  bool keepAlive = false;
  bool head = false;  // the request being answered is a HEAD
};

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
    auto session = std::make_shared<PlainSession>(std::move(socket), *this);
    if (plain.size() > kMaxPlainConnections || !connectionsPerAddress.Take(address)) {
      session->Refuse();
    } else {
      session->Hold(AddressHold(connectionsPerAddress, address));
      session->Start();
    }
    Accept();
  });
}

void PageServer::Impl::CloseAll() {
  beast::error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
  for (PageSession* page : pages) page->Close();
  for (PlainSession* connection : plain) connection->Close();
}

void PageServer::Impl::DeliverNewest() {
  {
    std::lock_guard<std::mutex> lock(stateLock);
    delivered = newest;
    statePosted = false;
  }
  for (PageSession* page : pages) page->Deliver();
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
