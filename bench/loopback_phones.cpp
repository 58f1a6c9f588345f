/*
 * Plays a set of phones over plain sockets and times how long a command from phone 0 takes to come
 * back in a line. With a probe, only the caller's thread reads phone 0, in TimeCommand, while a
 * drainer thread empties the other sockets; without one the drainer empties them all. The socket
 * list is filled before that thread starts and closed after it is joined, so it needs no lock.
 */
#include "bench/loopback_phones.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "bench/stage_show.h"
#include "platform/socket.h"
#include "remote/server.h"

namespace {

using Clock = std::chrono::steady_clock;

// Phone `phone`'s descriptor, or -1. Each phone connects from an address of its own, 127.0.0.2,
// 127.0.0.3 ..., as phones on a network do: the module bounds connections per address.
int ConnectPhone(std::uint16_t port, int phone) {
  const platform::SocketHandle socket = platform::OpenTcpSocket();
  if (socket == platform::kInvalidSocket) return -1;
  const platform::Ipv4Endpoint own{platform::kLoopbackAddress + 1 + static_cast<std::uint32_t>(phone % 250),
                                   0};
  if (!platform::BindSocket(socket, own) ||
      !platform::ConnectSocket(socket, platform::Ipv4Endpoint{platform::kLoopbackAddress, port})) {
    platform::CloseSocket(socket);
    return -1;
  }
  platform::SetNoDelay(socket);
  // Set only after the connect; later reads then return at once when nothing is waiting.
  platform::SetNonBlocking(socket, true);
  return static_cast<int>(socket);
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

LoopbackPhones::LoopbackPhones(std::uint16_t port, int count, Probe probe) : probe_(probe) {
  connected_ = port != 0 && count > 0;
  for (int i = 0; i < count && connected_; ++i) {
    const int fd = ConnectPhone(port, i);
    if (fd < 0)
      connected_ = false;
    else
      sockets_.push_back(fd);
  }
  // Started even when a connection failed, since the destructor joins it unconditionally.
  drainer_ = std::thread(&LoopbackPhones::DrainOthers, this);
}

LoopbackPhones::~LoopbackPhones() {
  draining_ = false;
  drainer_.join();
  for (const int fd : sockets_) close(fd);
}

void LoopbackPhones::DrainOthers() {
  std::vector<pollfd> polls;
  for (std::size_t i = probe_ == Probe::PhoneZero ? 1 : 0; i < sockets_.size(); ++i)
    polls.push_back(pollfd{sockets_[i], POLLIN, 0});
  char buffer[65536];
  while (draining_) {
    if (polls.empty() || poll(polls.data(), polls.size(), 20) <= 0) {
      if (polls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    for (pollfd& p : polls) {
      if (p.revents == 0) continue;
      while (recv(p.fd, buffer, sizeof buffer, 0) > 0) {
      }
    }
  }
}

bool LoopbackPhones::ReadProbe() {
  char buffer[65536];
  for (;;) {
    const ssize_t n = recv(sockets_[0], buffer, sizeof buffer, 0);
    if (n > 0) {
      probeInput_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    // Nothing left to read means the connection is still open; a return of 0, the peer's close, or
    // another error means it ended.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

double LoopbackPhones::TimeCommand(const std::string& command, const std::string& expected, int timeoutMs) {
  if (!connected_ || probe_ != Probe::PhoneZero) return -1.0;
  // What arrived before the command cannot reflect it.
  ReadProbe();
  // Only whole lines go: of "a\nb\ncd" the unfinished "cd" stays, because its rest is still to
  // arrive.
  const std::size_t lastFeed = probeInput_.rfind('\n');
  if (lastFeed != std::string::npos) probeInput_.erase(0, lastFeed + 1);

  const std::string line = command + "\n";
  const Clock::time_point sent = Clock::now();
  // MSG_NOSIGNAL makes a write to a closed connection an error instead of a signal that would end
  // the program; a partial send also counts as a failure.
  if (send(sockets_[0], line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
    return -1.0;
  std::size_t searchFrom = 0;
  while (MsSince(sent) < timeoutMs) {
    pollfd p{sockets_[0], POLLIN, 0};
    if (poll(&p, 1, 5) > 0 && !ReadProbe()) return -1.0;
    for (;;) {
      const std::size_t feed = probeInput_.find('\n', searchFrom);
      if (feed == std::string::npos) break;
      // Looking for "X" in "aa\nbbX\n": the first line ends at 2 and X is at 5, so the search
      // moves on to 3, where the line ends at 6 and matches.
      const std::size_t found = probeInput_.find(expected, searchFrom);
      if (found != std::string::npos && found < feed) {
        const double ms = MsSince(sent);
        probeInput_.erase(0, feed + 1);
        return ms;
      }
      searchFrom = feed + 1;
    }
  }
  return -1.0;
}

void WaitForClients(unsigned count) {
  for (int i = 0; i < 400 && StageRemote().Server().ClientCount() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

PeriodicTimer::PeriodicTimer(void (*fire)(void*), void* context, long periodUs) {
  thread_ = std::thread([this, fire, context, periodUs] {
    Clock::time_point next = Clock::now();
    while (running_) {
      fire(context);
      // Counted from the planned time, not from now, so a late call does not shift the later ones;
      // after an overrun the missed calls follow without a pause.
      next += std::chrono::microseconds(periodUs);
      std::this_thread::sleep_until(next);
    }
  });
}

PeriodicTimer::~PeriodicTimer() {
  running_ = false;
  thread_.join();
}
