// One TCP connection to a module, read and written as lines (the protocol's framing).
#pragma once

#include <cstddef>
#include <string>

#include "platform/socket.h"

namespace remote_tool {

enum class ConnectResult { Connected, Refused, Failed };
enum class ReadResult { Line, TimedOut, Lost };

class LineConnection {
 public:
  // A line longer than this is no line of the protocol: the connection is taken as lost.
  static constexpr std::size_t kMaxLineBytes = 16 * 1024 * 1024;

  LineConnection() = default;
  ~LineConnection();
  LineConnection(const LineConnection&) = delete;
  LineConnection& operator=(const LineConnection&) = delete;

  ConnectResult Connect(platform::Ipv4Endpoint to);
  bool IsOpen() const { return socket_ != platform::kInvalidSocket; }

  // The next line without its line end (a carriage return before it is removed too). Waits at most
  // `timeoutMs` for it. Lost when the peer closed, the connection failed or the line is too long.
  ReadResult ReadLine(int timeoutMs, std::string* line);

  // Sends the line and a line feed, all of it; false when the connection failed.
  bool SendLine(const std::string& line);

  // Ends sending, so that the peer reads everything sent and then the end of the stream, and reads
  // on until the peer closes too (at most `timeoutMs`). Closing at once while lines are still
  // arriving would reset the connection, and a reset can discard what the peer has not read yet.
  void FinishAndClose(int timeoutMs);
  void Close();

 private:
  platform::SocketHandle socket_ = platform::kInvalidSocket;
  std::string pending_;
  std::size_t searched_ = 0;  // bytes of pending_ known to hold no line feed
};

}  // namespace remote_tool
