// A connection of the page server before it asks for the WebSocket: its request heads are read
// (page_server_http.cpp) and answered (page_server_answer.cpp) one after the other. Nothing else
// includes this.
#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <memory>
#include <optional>
#include <string>

#include "remote/page_server_impl.h"

class PlainSession : public std::enable_shared_from_this<PlainSession> {
 public:
  PlainSession(tcp::socket socket, PageServer::Impl& server);
  ~PlainSession();

  // Counts the connection against its address from now on.
  void Hold(AddressHold counted);
  void Start();
  // Answers 503 and closes: for a connection beyond the limits.
  void Refuse();
  void Close();

 private:
  void ReadHead();
  // `size`: the bytes of the head the parser took (there is no body).
  void HeadRead(beast::error_code ec, std::size_t size);
  // The answer to a HEAD request is the one to GET without its body (only its length).
  void Respond(http::status status, const char* type, const std::string& body);
  void Responded(beast::error_code ec);

  beast::tcp_stream stream;
  PageServer::Impl& server;
  AddressHold hold;
  beast::flat_buffer buffer;
  std::optional<http::request_parser<http::empty_body>> parser;
  bool keepAlive = false;
  bool head = false;  // the request being answered is a HEAD
};
