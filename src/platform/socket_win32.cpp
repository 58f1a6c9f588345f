// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include <vector>

#include "platform/socket.h"

namespace platform {

namespace {

// SocketHandle is as wide as SOCKET, so the cast loses nothing in either direction.
SOCKET Raw(SocketHandle socket) { return static_cast<SOCKET>(socket); }

// Every socket made or accepted here passes through this function, so new ways of creating one
// should too, or the handle stays inheritable.
SocketHandle Handle(SOCKET socket) {
  if (socket == INVALID_SOCKET) return kInvalidSocket;
  // Child processes the host starts must not keep our sockets open.
  SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  return static_cast<SocketHandle>(socket);
}

sockaddr_in ToSockaddr(Ipv4Endpoint endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(endpoint.address);
  address.sin_port = htons(endpoint.port);
  return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
  return Ipv4Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Winsock takes lengths as int. A 3 GiB buffer is cut to 2147483647 bytes instead of turning
// negative; the returned count tells the caller how far the call got.
int ClampLength(std::size_t size) { return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size); }

bool SetIntOption(SocketHandle socket, int level, int name, int value) {
  return setsockopt(Raw(socket), level, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

// Winsock expects these timeouts as a DWORD of milliseconds, not as a timeval. A value of 0 means
// no timeout.
bool SetTimeOption(SocketHandle socket, int name, int ms) {
  const DWORD value = static_cast<DWORD>(ms);
  return setsockopt(Raw(socket), SOL_SOCKET, name, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

}  // namespace

// started_ turns true only at the very end, so an early return leaves it false and the destructor
// releases nothing.
SocketLibrary::SocketLibrary() {
  WSADATA data{};
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  // A start that succeeded is counted even when the version is not the one asked for: it is released.
  if (LOBYTE(data.wVersion) != 2 || HIBYTE(data.wVersion) != 2) {
    // Balances the successful WSAStartup here, since the destructor will not do it while started_
    // is false.
    WSACleanup();
    return;
  }
  started_ = true;
}

SocketLibrary::~SocketLibrary() {
  // Sockets still open may stop working once the last user's count is released, so a holder should
  // outlive the sockets it opened.
  if (started_) WSACleanup();
}

// Needs a live SocketLibrary somewhere in the process; without one, socket() fails and the result
// is kInvalidSocket.
SocketHandle OpenTcpSocket() { return Handle(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)); }
SocketHandle OpenUdpSocket() { return Handle(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)); }

void CloseSocket(SocketHandle socket) {
  // Sockets need closesocket; CloseHandle is not a replacement for it.
  if (socket != kInvalidSocket) closesocket(Raw(socket));
}

void ShutdownSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) shutdown(Raw(socket), SD_BOTH);
}

void ShutdownSending(SocketHandle socket) {
  // Only sending ends here; the handle stays valid for receiving and must still go to CloseSocket.
  if (socket != kInvalidSocket) shutdown(Raw(socket), SD_SEND);
}

bool BindSocket(SocketHandle socket, Ipv4Endpoint local) {
  const sockaddr_in address = ToSockaddr(local);
  // Port 0 lets the system choose a free port, which LocalEndpoint can read back afterwards.
  return bind(Raw(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool ListenSocket(SocketHandle socket) { return listen(Raw(socket), SOMAXCONN) == 0; }

bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint* local) {
  // In and out value: it must hold the buffer's size before the call and holds the address's
  // length after it.
  sockaddr_in address{};
  int length = sizeof address;
  if (getsockname(Raw(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  if (address.sin_family != AF_INET) return false;
  *local = FromSockaddr(address);
  return true;
}

SocketHandle AcceptSocket(SocketHandle listener, Ipv4Endpoint* peer) {
  sockaddr_in address{};
  int length = sizeof address;
  // Handle also takes the inherit flag off the accepted socket, just as for newly opened ones.
  const SocketHandle socket = Handle(accept(Raw(listener), reinterpret_cast<sockaddr*>(&address), &length));
  if (socket != kInvalidSocket && peer != nullptr) *peer = FromSockaddr(address);
  return socket;
}

bool ConnectSocket(SocketHandle socket, Ipv4Endpoint remote) {
  const sockaddr_in address = ToSockaddr(remote);
  // On a non-blocking socket this returns false with WSAEWOULDBLOCK while the connection is still
  // being made, so the caller must ask IsWouldBlockError before giving up.
  return connect(Raw(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool SetNonBlocking(SocketHandle socket, bool nonBlocking) {
  u_long mode = nonBlocking ? 1 : 0;
  // FIONBIO sets the mode outright; there are no other flags to read and preserve first.
  return ioctlsocket(Raw(socket), FIONBIO, &mode) == 0;
}

bool SetReuseAddress(SocketHandle socket) { return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, 1); }
// Without it, a later socket that asks for address reuse may bind the same port and take over
// what arrives there.
bool SetExclusiveAddressUse(SocketHandle socket) {
  // Works only before the bind; setting it on a bound socket fails.
  return SetIntOption(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, 1);
}
// Windows would let SO_REUSEADDR take over a port in use, so a fixed-port listener is exclusive instead.
bool PrepareFixedPortListener(SocketHandle socket) { return SetExclusiveAddressUse(socket); }
bool SetBroadcast(SocketHandle socket) { return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, 1); }
bool SetReceiveTimeoutMs(SocketHandle socket, int ms) { return SetTimeOption(socket, SO_RCVTIMEO, ms); }
bool SetSendTimeoutMs(SocketHandle socket, int ms) { return SetTimeOption(socket, SO_SNDTIMEO, ms); }
bool SetReceiveBufferBytes(SocketHandle socket, int bytes) {
  return SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
}
bool SetSendBufferBytes(SocketHandle socket, int bytes) {
  return SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes);
}
bool SetNoDelay(SocketHandle socket) { return SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, 1); }

// With a single socket the set's limit of 64 does not matter, so select is enough here.
WaitResult WaitReadable(SocketHandle socket, int timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  // Winsock keeps handles in an array, not bits by number, so a large handle value does no harm.
  FD_SET(Raw(socket), &readable);
  timeval timeout{};
  timeout.tv_sec = timeoutMs / 1000;
  // The remainder goes into microseconds: 2250 ms becomes 2 s and 250000 us.
  timeout.tv_usec = (timeoutMs % 1000) * 1000;
  // Winsock ignores the first argument, which elsewhere is the highest descriptor plus one.
  const int result = select(0, &readable, nullptr, nullptr, &timeout);
  // A handle that is no longer a socket ends up here, with the reason in LastSocketError.
  if (result == SOCKET_ERROR) return WaitResult::Failed;
  return result == 0 ? WaitResult::TimedOut : WaitResult::Ready;
}

WaitResult WaitReadableAny(SocketHandle listener, const std::vector<SocketHandle>& peers, int timeoutMs) {
  // select's set holds 64 sockets; poll has no such limit.
  std::vector<WSAPOLLFD> entries(peers.size() + 1);
  // The listener takes slot 0 and peer i takes slot i + 1, which the test after the wait relies
  // on.
  entries[0].fd = Raw(listener);
  entries[0].events = POLLRDNORM;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    entries[i + 1].fd = Raw(peers[i]);
    entries[i + 1].events = POLLRDNORM;
  }
  const int result = WSAPoll(entries.data(), static_cast<ULONG>(entries.size()), timeoutMs);
  // A peer closed meanwhile may fail the whole call: the listener alone decides.
  if (result == SOCKET_ERROR) return WaitReadable(listener, timeoutMs);
  if (result == 0) return WaitResult::TimedOut;
  // Tests the listener only; a bad peer slot counts as Ready and so just ends the wait early.
  if ((entries[0].revents & POLLNVAL) != 0) return WaitResult::Failed;
  return WaitResult::Ready;
}

long SendBytes(SocketHandle socket, const char* data, std::size_t size) {
  // SOCKET_ERROR is -1, so the result already follows the header's rule. A short count is
  // possible, and the caller sends what is left.
  return send(Raw(socket), data, ClampLength(size), 0);
}

long ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size) {
  return recv(Raw(socket), buffer, ClampLength(size), 0);
}

long SendDatagram(SocketHandle socket, const char* data, std::size_t size, Ipv4Endpoint to) {
  const sockaddr_in address = ToSockaddr(to);
  // The whole datagram is sent or the call fails, unlike a stream, where part of the data may go
  // out.
  return sendto(Raw(socket), data, ClampLength(size), 0, reinterpret_cast<const sockaddr*>(&address),
                sizeof address);
}

long ReceiveDatagram(SocketHandle socket, char* buffer, std::size_t size, Ipv4Endpoint* from) {
  sockaddr_in address{};
  int length = sizeof address;
  const long received =
      recvfrom(Raw(socket), buffer, ClampLength(size), 0, reinterpret_cast<sockaddr*>(&address), &length);
  // A datagram larger than the buffer fails here with WSAEMSGSIZE, so `from` stays untouched even
  // though the cut data is in the buffer.
  if (received >= 0 && from != nullptr) *from = FromSockaddr(address);
  return received;
}

// Winsock keeps its own error per thread and does not set errno, so the value must be compared
// with WSA codes, as the two tests below do.
int LastSocketError() { return WSAGetLastError(); }

// Winsock reports a pending non-blocking connect as WSAEWOULDBLOCK, where POSIX uses EINPROGRESS.
bool IsWouldBlockError(int error) { return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS; }

bool IsConnectionRefusedError(int error) { return error == WSAECONNREFUSED; }

// The DNS host name, as gethostname would give it, but without needing the socket library started:
// the module reads it while the host is still loading it.
bool GetHostName(std::string* name) {
  char buffer[256] = {};
  DWORD size = sizeof buffer;
  // Takes the buffer's size in `size` and fails when the name does not fit; `name` is then left
  // unchanged.
  if (!GetComputerNameExA(ComputerNameDnsHostname, buffer, &size)) return false;
  buffer[sizeof buffer - 1] = '\0';
  *name = buffer;
  return true;
}

}  // namespace platform
