/*
 * Implements the socket services on BSD sockets. Handles become descriptors through Fd and come
 * back through Handle, while ToSockaddr and FromSockaddr are where addresses change between host
 * and network byte order. Failures are returned as false, -1 or kInvalidSocket with the reason
 * left in errno, which LastSocketError hands out, so a caller must read it before making another
 * call that may change it. The two waits are built on poll and report readiness only; the bytes
 * are fetched by a separate receive or accept.
 */
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/socket.h"

namespace platform {

namespace {

// Narrowing restores the descriptor: kInvalidSocket, all ones, becomes -1 again, which the system
// calls reject with EBADF.
int Fd(SocketHandle socket) { return static_cast<int>(socket); }

// Folds every negative result into kInvalidSocket, so callers have one value to test.
SocketHandle Handle(int fd) { return fd < 0 ? kInvalidSocket : static_cast<SocketHandle>(fd); }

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

bool SetIntOption(SocketHandle socket, int level, int name, int value) {
  return setsockopt(Fd(socket), level, name, &value, sizeof value) == 0;
}

// Splits milliseconds for timeval: 1500 becomes 1 s and 500000 us. A value of 0 means no timeout,
// so the call may block for good.
bool SetTimeOption(SocketHandle socket, int name, int ms) {
  timeval tv{};
  tv.tv_sec = ms / 1000;
  tv.tv_usec = (ms % 1000) * 1000;
  return setsockopt(Fd(socket), SOL_SOCKET, name, &tv, sizeof tv) == 0;
}

}  // namespace

// There is no library to start, so Started() is true from the beginning.
SocketLibrary::SocketLibrary() : started_(true) {}
SocketLibrary::~SocketLibrary() = default;

// SOCK_CLOEXEC is set at creation, so a program started by another thread cannot inherit the
// descriptor in between.
SocketHandle OpenTcpSocket() { return Handle(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); }
SocketHandle OpenUdpSocket() { return Handle(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)); }

void CloseSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) close(Fd(socket));
}

void ShutdownSocket(SocketHandle socket) {
  if (socket != kInvalidSocket) shutdown(Fd(socket), SHUT_RDWR);
}

void ShutdownSending(SocketHandle socket) {
  if (socket != kInvalidSocket) shutdown(Fd(socket), SHUT_WR);
}

bool BindSocket(SocketHandle socket, Ipv4Endpoint local) {
  const sockaddr_in address = ToSockaddr(local);
  return bind(Fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool ListenSocket(SocketHandle socket) { return listen(Fd(socket), SOMAXCONN) == 0; }

bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint* local) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(Fd(socket), reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  // Ipv4Endpoint can hold nothing but IPv4, so another family is refused and `local` stays
  // untouched.
  if (address.sin_family != AF_INET) return false;
  *local = FromSockaddr(address);
  return true;
}

SocketHandle AcceptSocket(SocketHandle listener, Ipv4Endpoint* peer) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  // The accepted socket does not take over close-on-exec from the listener, so accept4 sets it
  // again.
  const SocketHandle socket =
      Handle(accept4(Fd(listener), reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC));
  // The address is filled in only by a successful accept; on failure `peer` keeps its old value.
  if (socket != kInvalidSocket && peer != nullptr) *peer = FromSockaddr(address);
  return socket;
}

bool ConnectSocket(SocketHandle socket, Ipv4Endpoint remote) {
  const sockaddr_in address = ToSockaddr(remote);
  // On a non-blocking socket this usually returns false with EINPROGRESS, which IsWouldBlockError
  // recognises: the connection is still being made.
  return connect(Fd(socket), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool SetNonBlocking(SocketHandle socket, bool nonBlocking) {
  const int flags = fcntl(Fd(socket), F_GETFL, 0);
  if (flags < 0) return false;
  // Changes one bit and keeps the other status flags as they were read.
  const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return fcntl(Fd(socket), F_SETFL, wanted) == 0;
}

bool SetReuseAddress(SocketHandle socket) { return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, 1); }
// Binding without an address-reuse option is already exclusive here; nothing to add.
bool SetExclusiveAddressUse(SocketHandle) { return true; }
// Linux refuses a second listener on the port anyway; the option only skips the wait after a restart.
bool PrepareFixedPortListener(SocketHandle socket) { return SetReuseAddress(socket); }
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

// poll rather than select: a descriptor number above FD_SETSIZE is normal in a large host process.
WaitResult WaitReadable(SocketHandle socket, int timeoutMs) {
  pollfd entry{};
  entry.fd = Fd(socket);
  entry.events = POLLIN;
  const int result = poll(&entry, 1, timeoutMs);
  // A signal ends the wait early and is reported as TimedOut, so the result does not prove that
  // the full time has passed.
  if (result < 0) return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
  if (result == 0) return WaitResult::TimedOut;
  // poll reports a closed or bad descriptor as an event, not as an error, so errno is set by hand
  // for LastSocketError.
  if ((entry.revents & POLLNVAL) != 0) {
    errno = EBADF;
    return WaitResult::Failed;
  }
  // Hang-ups and socket errors count as Ready too; the next receive or accept then tells what
  // happened.
  return WaitResult::Ready;
}

WaitResult WaitReadableAny(SocketHandle listener, const std::vector<SocketHandle>& peers, int timeoutMs) {
  // Slot 0 is the listener and peer i sits in slot i + 1; with no peers this is a wait on the
  // listener alone.
  std::vector<pollfd> entries(peers.size() + 1);
  entries[0].fd = Fd(listener);
  entries[0].events = POLLIN;
  for (std::size_t i = 0; i < peers.size(); ++i) {
    entries[i + 1].fd = Fd(peers[i]);
    entries[i + 1].events = POLLIN;
  }
  const int result = poll(entries.data(), static_cast<nfds_t>(entries.size()), timeoutMs);
  // When the combined call fails, the listener is waited on by itself, with the full timeout
  // again, and that result decides.
  if (result < 0) return errno == EINTR ? WaitResult::TimedOut : WaitReadable(listener, timeoutMs);
  if (result == 0) return WaitResult::TimedOut;
  // Only the listener's slot is tested. A closed peer also raises POLLNVAL, but in its own slot,
  // and falls through to Ready.
  if ((entries[0].revents & POLLNVAL) != 0) {
    errno = EBADF;
    return WaitResult::Failed;
  }
  return WaitResult::Ready;
}

long SendBytes(SocketHandle socket, const char* data, std::size_t size) {
  // MSG_NOSIGNAL turns SIGPIPE, which would by default end the process, into an EPIPE error. The
  // count may be smaller than `size`, so the caller must send the rest.
  return static_cast<long>(send(Fd(socket), data, size, MSG_NOSIGNAL));
}

long ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size) {
  return static_cast<long>(recv(Fd(socket), buffer, size, 0));
}

long SendDatagram(SocketHandle socket, const char* data, std::size_t size, Ipv4Endpoint to) {
  const sockaddr_in address = ToSockaddr(to);
  return static_cast<long>(sendto(Fd(socket), data, size, MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

long ReceiveDatagram(SocketHandle socket, char* buffer, std::size_t size, Ipv4Endpoint* from) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  const long received = static_cast<long>(
      recvfrom(Fd(socket), buffer, size, 0, reinterpret_cast<sockaddr*>(&address), &length));
  // A count of 0 is a valid empty datagram, so the sender's address is stored for it as well.
  if (received >= 0 && from != nullptr) *from = FromSockaddr(address);
  return received;
}

int LastSocketError() { return errno; }

// EINPROGRESS comes from a non-blocking connect, the other two from calls that found nothing to
// do.
bool IsWouldBlockError(int error) { return error == EWOULDBLOCK || error == EAGAIN || error == EINPROGRESS; }

bool IsConnectionRefusedError(int error) { return error == ECONNREFUSED; }

bool GetHostName(std::string* name) {
  char buffer[256] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return false;
  // gethostname need not terminate a name it cut short; the last byte is kept back for this.
  buffer[sizeof buffer - 1] = '\0';
  *name = buffer;
  return true;
}

}  // namespace platform
