// The page server's connections before they ask for the WebSocket: request heads read with
// Boost.Beast and told apart (page_request.h), then answered (page_server_answer.cpp) or made a page
// (page_server_handshake.cpp).
#include <boost/beast/core.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <chrono>
#include <memory>
#include <utility>

#include "remote/page_request.h"
#include "remote/page_server_plain.h"
#include "remote/phone_page.h"

namespace {

// An absent field gives an empty view. The view points into `request`, so it must not be used once
// the parser's message has been released.
std::string_view Field(const PageRequestHead& request, http::field name) {
  const auto found = request.find(name);
  return found == request.end() ? std::string_view()
                                : std::string_view(found->value().data(), found->value().size());
}

}  // namespace

// The set holds plain pointers and owns nothing: the session lives through the shared pointers its
// pending handlers capture, and leaves the set in its destructor.
PlainSession::PlainSession(tcp::socket socket, PageServer::Impl& server)
    : stream(std::move(socket)), server(server) {
  server.plain.insert(this);
}

PlainSession::~PlainSession() { server.plain.erase(this); }

void PlainSession::Hold(AddressHold counted) { hold = std::move(counted); }

void PlainSession::Start() { ReadHead(); }

// Closing makes a pending read or write finish with an error, and its handler then drops its
// reference. The session is therefore not destroyed in here, and CloseAll can go on walking the
// set.
void PlainSession::Close() {
  beast::error_code ignored;
  stream.socket().close(ignored);
}

void PlainSession::ReadHead() {
  // A parser takes one message only, so each head gets a new one; `buffer` is kept, as it may
  // already hold the start of the next request.
  parser.emplace();
  parser->header_limit(PageServer::kMaxHeadBytes);
  parser->body_limit(0);
  stream.expires_after(std::chrono::milliseconds(PageServer::kHeadTimeoutMs));
  http::async_read(
      stream, buffer, *parser,
      [self = shared_from_this()](beast::error_code ec, std::size_t size) { self->HeadRead(ec, size); });
}

void PlainSession::HeadRead(beast::error_code ec, std::size_t size) {
  // The peer has left, was silent too long or is being closed, so no answer is written.
  if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted)
    return Close();
  // Both flags may be left from the previous request on this connection; reset, they make the
  // error answers below carry their body and end the connection.
  keepAlive = false;
  head = false;
  // The parser's own limit leaves the request line out; the head's limit is the whole head.
  if (ec == http::error::header_limit || (!ec && size > PageServer::kMaxHeadBytes))
    return Respond(http::status::request_header_fields_too_large, "text/plain; charset=utf-8",
                   "request head too large\n");
  if (ec) return Respond(http::status::bad_request, "text/plain; charset=utf-8", "bad request\n");

  PageRequestHead& request = parser->get();
  keepAlive = request.keep_alive();
  head = request.method() == http::verb::head;
  PageRequest asked;
  asked.method = std::string_view(request.method_string().data(), request.method_string().size());
  asked.target = std::string_view(request.target().data(), request.target().size());
  asked.host = Field(request, http::field::host);
  asked.hostFields = request.count(http::field::host);
  asked.hasOrigin = request.find(http::field::origin) != request.end();
  asked.origin = Field(request, http::field::origin);
  asked.upgrade = beast::websocket::is_upgrade(request);
  const PageAnswer answer = AnswerPageRequest(asked, server.hostName);
  switch (answer.resource) {
    case PageResource::Socket:
      if (server.pages.size() >= PageServer::kMaxPages) return Refuse();
      // The page sets timeouts of its own on the WebSocket, so this stream's deadline is lifted
      // before the socket moves out. Socket, hold and request all leave here, and with no new
      // operation started the session ends after this handler.
      stream.expires_never();
      OpenPage(stream.release_socket(), server, std::move(hold), parser->release());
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
  // A 404 leaves the connection open if the client asked for that; 400, 403 and 426 end it.
  if (answer.status != 404) keepAlive = false;
  Respond(static_cast<http::status>(answer.status), "text/plain; charset=utf-8",
          std::string(http::obsolete_reason(static_cast<http::status>(answer.status))) + "\n");
}

void ServeConnection(tcp::socket socket, PageServer::Impl& server, std::uint32_t address) {
  auto session = std::make_shared<PlainSession>(std::move(socket), server);
  // The session is already in `plain` when it is counted, so with a limit of 64 the 64th is served
  // and the 65th refused. Take comes second, so a connection over that limit is never counted for
  // its address.
  if (server.plain.size() > PageServer::kMaxPlainConnections || !server.connectionsPerAddress.Take(address)) {
    session->Refuse();
  } else {
    session->Hold(AddressHold(server.connectionsPerAddress, address));
    session->Start();
  }
}

void CloseConnection(PlainSession& connection) { connection.Close(); }
