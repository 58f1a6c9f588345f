// What the page server's own units share (page_server.cpp: listening, accepting and the server's
// thread; page_server_http.cpp: connections answered over HTTP; page_server_websocket.cpp: open
// pages). Each of them is compiled against the network library; nothing else includes this header.
#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "remote/address_limit.h"
#include "remote/page_server.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

using PageRequestHead = http::request<http::empty_body>;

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

// page_server_http.cpp. A connection just accepted from `address`: answered 503 and closed at once
// beyond the limits of connections, else its request heads are read and answered one after the other.
void ServeConnection(tcp::socket socket, PageServer::Impl& server, std::uint32_t address);
void CloseConnection(PlainSession& connection);

// page_server_websocket.cpp. A connection that asked for the WebSocket with `request` becomes a page
// (counted from now on, its handshake under way).
void OpenPage(tcp::socket socket, PageServer::Impl& server, AddressHold hold, PageRequestHead request);
// A new view came: the page is sent what it owes unless a message is still going out; a page whose
// message has not gone out for the stall limit is closed.
void DeliverToPage(PageSession& page);
void ClosePage(PageSession& page);
