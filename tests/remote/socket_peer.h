// Independent peers for the remote-server tests: plain sockets on loopback, every wait bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/socket.h"

namespace peer {

constexpr int kWaitMs = 3000;

using Clock = std::chrono::steady_clock;

inline Clock::time_point Deadline(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Polls `done` until it holds or `ms` have passed; returns its last value.
inline bool WaitFor(const std::function<bool()>& done, int ms = kWaitMs) {
  const Clock::time_point deadline = Deadline(ms);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Keeps the socket library up for a test's own sockets.
struct SocketLibrary {
  platform::SocketLibrary library;
  bool ok = library.Started();
};

// A port of this machine held by a listener of its own, and whether the next one is free too.
struct HeldPort {
  HeldPort() {
    listener = platform::OpenTcpSocket();
    platform::Ipv4Endpoint bound;
    if (!platform::BindSocket(listener, platform::Ipv4Endpoint{platform::kAnyAddress, 0}) ||
        !platform::ListenSocket(listener) || !platform::LocalEndpoint(listener, &bound))
      return;
    port = bound.port;
    const platform::SocketHandle probe = platform::OpenTcpSocket();
    nextFree = port < 65535 &&
               platform::BindSocket(probe, platform::Ipv4Endpoint{platform::kAnyAddress,
                                                                  static_cast<std::uint16_t>(port + 1)});
    platform::CloseSocket(probe);
  }
  ~HeldPort() { platform::CloseSocket(listener); }
  platform::SocketHandle listener = platform::kInvalidSocket;
  std::uint16_t port = 0;
  bool nextFree = false;
};

// A phone: connects at construction.
class TcpPeer {
 public:
  // A small receive buffer makes the server's sends stall early.
  // `from`: the loopback address it connects from, as phones on a network have addresses of their own.
  explicit TcpPeer(std::uint16_t port, int receiveBufferBytes = 0,
                   std::uint32_t from = platform::kLoopbackAddress) {
    socket_ = platform::OpenTcpSocket();
    if (socket_ == platform::kInvalidSocket) return;
    if (from != platform::kLoopbackAddress && !platform::BindSocket(socket_, platform::Ipv4Endpoint{from, 0}))
      return;
    if (receiveBufferBytes > 0) platform::SetReceiveBufferBytes(socket_, receiveBufferBytes);
    platform::SetNoDelay(socket_);
    platform::SetSendTimeoutMs(socket_, kWaitMs);
    connected_ = platform::ConnectSocket(socket_, platform::Ipv4Endpoint{platform::kLoopbackAddress, port});
  }
  ~TcpPeer() { Close(); }
  TcpPeer(const TcpPeer&) = delete;
  TcpPeer& operator=(const TcpPeer&) = delete;

  bool connected() const { return connected_; }

  // Sends every byte (blocking, bounded by the send time-out); false when the connection failed.
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const long n = platform::SendBytes(socket_, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  // The next line without its line feed; nothing on time-out or when the server closed.
  std::optional<std::string> ReadLine(int ms = kWaitMs) {
    const Clock::time_point deadline = Deadline(ms);
    for (;;) {
      const std::size_t lineFeed = buffered_.find('\n');
      if (lineFeed != std::string::npos) {
        std::string line = buffered_.substr(0, lineFeed);
        buffered_.erase(0, lineFeed + 1);
        return line;
      }
      if (!ReceiveSome(MsLeft(deadline))) return std::nullopt;
    }
  }

  // Reads until what came in after the last line taken holds `text`; false on time-out or close.
  bool ReadUntil(const std::string& text, int ms = kWaitMs) {
    const Clock::time_point deadline = Deadline(ms);
    while (buffered_.find(text) == std::string::npos)
      if (!ReceiveSome(MsLeft(deadline))) return false;
    return true;
  }

  // True when the server closes the connection within `ms` (data still arriving is read and kept).
  bool WaitClosed(int ms = kWaitMs) {
    const Clock::time_point deadline = Deadline(ms);
    while (MsLeft(deadline) > 0) {
      if (platform::WaitReadable(socket_, MsLeft(deadline)) != platform::WaitResult::Ready) continue;
      char buffer[65536];
      const long n = platform::ReceiveBytes(socket_, buffer, sizeof buffer);
      if (n <= 0) return true;
      buffered_.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
  }

  void Close() {
    platform::CloseSocket(socket_);
    socket_ = platform::kInvalidSocket;
    connected_ = false;
  }

 private:
  bool ReceiveSome(int ms) {
    if (ms <= 0 || platform::WaitReadable(socket_, ms) != platform::WaitResult::Ready) return false;
    char buffer[65536];
    const long n = platform::ReceiveBytes(socket_, buffer, sizeof buffer);
    if (n <= 0) return false;
    buffered_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  platform::SocketHandle socket_ = platform::kInvalidSocket;
  bool connected_ = false;
  std::string buffered_;
};

// A phone looking for instances: a UDP socket bound to a system-chosen port on 127.0.0.1.
class UdpPeer {
 public:
  UdpPeer() {
    socket_ = platform::OpenUdpSocket();
    if (socket_ == platform::kInvalidSocket) return;
    platform::Ipv4Endpoint local{platform::kLoopbackAddress, 0};
    if (platform::BindSocket(socket_, local) && platform::LocalEndpoint(socket_, &local)) port_ = local.port;
  }
  ~UdpPeer() { platform::CloseSocket(socket_); }
  UdpPeer(const UdpPeer&) = delete;
  UdpPeer& operator=(const UdpPeer&) = delete;

  std::uint16_t port() const { return port_; }

  bool SendTo(std::uint16_t port, const std::string& bytes) {
    return platform::SendDatagram(socket_, bytes.data(), bytes.size(),
                                  platform::Ipv4Endpoint{platform::kLoopbackAddress, port}) ==
           static_cast<long>(bytes.size());
  }

  // The next datagram and where it came from; nothing within `ms`.
  std::optional<std::string> Receive(int ms = kWaitMs, platform::Ipv4Endpoint* from = nullptr) {
    const Clock::time_point deadline = Deadline(ms);
    while (MsLeft(deadline) > 0) {
      if (platform::WaitReadable(socket_, MsLeft(deadline)) != platform::WaitResult::Ready) continue;
      char buffer[2048];
      platform::Ipv4Endpoint sender;
      const long n = platform::ReceiveDatagram(socket_, buffer, sizeof buffer, &sender);
      if (n < 0) continue;  // an earlier datagram to a closed port can report here
      if (from != nullptr) *from = sender;
      return std::string(buffer, static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

 private:
  platform::SocketHandle socket_ = platform::kInvalidSocket;
  std::uint16_t port_ = 0;
};

}  // namespace peer
