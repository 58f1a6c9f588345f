// The page server's answers over HTTP: the page, its manifest and icons, and the refusals, each with
// the fields every answer carries.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "remote/page_server_plain.h"

namespace {

// The page may open its WebSocket on this host's port or, after the module came back on another
// one, on any port of the page's range.
const std::string& PagePolicy() {
  static const std::string policy = [] {
    std::string text =
        "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'";
    for (unsigned port = kFirstPagePort; port <= kLastPagePort; ++port)
      text += " ws://*:" + std::to_string(port);
    return text +
           "; img-src 'self'; manifest-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors "
           "'none'";
  }();
  return policy;
}

}  // namespace

void PlainSession::Refuse() {
  keepAlive = false;
  Respond(http::status::service_unavailable, "text/plain; charset=utf-8", "too many connections\n");
}

void PlainSession::Respond(http::status status, const char* type, const std::string& body) {
  auto response = std::make_shared<http::response<http::string_body>>(status, 11);
  response->set(http::field::content_type, type);
  response->set(http::field::cache_control, "no-cache");
  response->set("X-Content-Type-Options", "nosniff");
  if (status == http::status::ok) response->set("Content-Security-Policy", PagePolicy());
  response->keep_alive(keepAlive);
  if (head) {
    response->content_length(body.size());
  } else {
    response->body() = body;
    response->prepare_payload();
  }
  stream.expires_after(std::chrono::milliseconds(PageServer::kHeadTimeoutMs));
  http::async_write(
      stream, *response,
      [self = shared_from_this(), response](beast::error_code ec, std::size_t) { self->Responded(ec); });
}

void PlainSession::Responded(beast::error_code ec) {
  if (ec || !keepAlive) {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    return;
  }
  ReadHead();
}
