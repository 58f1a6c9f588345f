// The socket services the remote server and its tests need, the same on every platform, so that no
// code outside this folder cares whether Winsock or BSD sockets are underneath.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Wide enough for a Winsock SOCKET and a POSIX descriptor; an invalid POSIX descriptor (-1) maps onto
// the same all-ones value as INVALID_SOCKET.
using SocketHandle = std::uintptr_t;
constexpr SocketHandle kInvalidSocket = ~static_cast<SocketHandle>(0);

// An IPv4 address and port, both in host byte order.
struct Ipv4Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};
constexpr std::uint32_t kAnyAddress = 0;
constexpr std::uint32_t kLoopbackAddress = 0x7F000001;

// Holds the socket library (Winsock 2.2) up while it lives; elsewhere there is nothing to start. The
// system counts the starts of all users in the process (the host's among them), so each user holds one
// of its own, and a holder releases the library once if, and only if, its start succeeded.
class SocketLibrary {
 public:
  SocketLibrary();
  ~SocketLibrary();
  SocketLibrary(const SocketLibrary&) = delete;
  SocketLibrary& operator=(const SocketLibrary&) = delete;
  // False when the library could not be started (or not in the version asked for): no socket works.
  bool Started() const { return started_; }

 private:
  bool started_ = false;
};

// A new IPv4 stream (TCP) or datagram (UDP) socket; kInvalidSocket on failure.
SocketHandle OpenTcpSocket();
SocketHandle OpenUdpSocket();
// Closing kInvalidSocket does nothing.
void CloseSocket(SocketHandle socket);
// Ends both directions without releasing the handle, which wakes a wait on it where the system
// allows; the handle must still be closed.
void ShutdownSocket(SocketHandle socket);
// Ends the sending direction only: the peer reads what was sent, then the end of the stream, while
// this side can still read what the peer sends until it closes too.
void ShutdownSending(SocketHandle socket);

bool BindSocket(SocketHandle socket, Ipv4Endpoint local);
// Listens with the largest backlog the system allows.
bool ListenSocket(SocketHandle socket);
// The address the socket is bound to (read back after binding to port 0).
bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint* local);
// kInvalidSocket when no connection is pending or on failure.
// `peer`, when given, receives the connecting end's address.
SocketHandle AcceptSocket(SocketHandle listener, Ipv4Endpoint* peer = nullptr);
// Blocks until connected (or failed) unless the socket is non-blocking.
bool ConnectSocket(SocketHandle socket, Ipv4Endpoint remote);

bool SetNonBlocking(SocketHandle socket, bool nonBlocking);
bool SetReuseAddress(SocketHandle socket);
// Before binding: no other socket may bind the same port while this one is open, even one that asks
// for address reuse (Windows would let such a socket take the port over).
bool SetExclusiveAddressUse(SocketHandle socket);
// For a listener on a fixed port, before binding: binds again at once after a restart, yet never
// shares the port with another listener (Windows would let SO_REUSEADDR take over a port in use).
bool PrepareFixedPortListener(SocketHandle socket);
bool SetBroadcast(SocketHandle socket);
bool SetReceiveTimeoutMs(SocketHandle socket, int ms);
bool SetSendTimeoutMs(SocketHandle socket, int ms);
bool SetReceiveBufferBytes(SocketHandle socket, int bytes);
// A fixed size: the system no longer grows the buffer by itself.
bool SetSendBufferBytes(SocketHandle socket, int bytes);
// Sends small writes at once instead of collecting them.
bool SetNoDelay(SocketHandle socket);

enum class WaitResult { Ready, TimedOut, Failed };
// Waits at most `timeoutMs` until the socket has something to read (for a listener: a connection).
WaitResult WaitReadable(SocketHandle socket, int timeoutMs);
// Waits at most `timeoutMs` until the listener has a connection waiting or one of `peers` has
// something to read (data, or the peer's end of the connection). Failed only when the listener
// cannot be waited on; a peer handle that another thread has meanwhile closed just ends the wait early.
WaitResult WaitReadableAny(SocketHandle listener, const std::vector<SocketHandle>& peers, int timeoutMs);

// Byte counts, or -1 on failure (LastSocketError then says why). ReceiveBytes returns 0 when the peer
// closed the connection. Sending never raises a signal when the peer has gone away.
long SendBytes(SocketHandle socket, const char* data, std::size_t size);
long ReceiveBytes(SocketHandle socket, char* buffer, std::size_t size);
long SendDatagram(SocketHandle socket, const char* data, std::size_t size, Ipv4Endpoint to);
// A datagram longer than `size` is reported as a failure or arrives cut to `size` bytes, depending
// on the system.
long ReceiveDatagram(SocketHandle socket, char* buffer, std::size_t size, Ipv4Endpoint* from);

// The error of the last failed socket call on this thread.
int LastSocketError();
// True for "would block" and "operation in progress": nothing to do now, try again later.
bool IsWouldBlockError(int error);
// True when the peer's machine answered that nothing listens on that port.
bool IsConnectionRefusedError(int error);

// The machine's host name, at most 255 bytes; false when the system cannot tell.
bool GetHostName(std::string* name);

}  // namespace platform
