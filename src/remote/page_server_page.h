// An open page of the page server: a WebSocket over the connection that asked for it. Its handshake
// is page_server_handshake.cpp, its traffic page_server_websocket.cpp; nothing else includes this.
#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <memory>

#include "remote/page_server_impl.h"

// One open page: its command lines go to the sink, and it is sent the welcome, then what it is owed
// by the newest view (PageFeed), one message at a time.
class PageSession : public std::enable_shared_from_this<PageSession> {
 public:
  PageSession(tcp::socket socket, PageServer::Impl& server, AddressHold hold);
  ~PageSession();

  // Counted from the start, so that the limit also holds for handshakes under way.
  void Accept(PageRequestHead request);
  void Deliver();
  void Close();

 private:
  void Accepted(beast::error_code ec);
  void Read();
  void Received(beast::error_code ec);
  void FailProtocol();
  void SendNext();
  void Written(beast::error_code ec);

  beast::websocket::stream<tcp::socket> ws;
  PageServer::Impl& server;
  AddressHold hold;
  beast::flat_buffer input;
  std::uint64_t serial = 0;
  SharedLine hello;  // the welcome, until it goes out
  PageFeed feed;
  bool writing = false;
  std::int64_t writeStartNs = 0;
  std::int64_t lastSentNs = 0;
  bool open = false;
  bool ready = false;
};
