// Phones on loopback for the benchmarks: the platform's sockets, read with POSIX calls, every wait bounded.
// Phones take in what the module sends as fast as it comes; with a probe, phone 0 is left to the caller, who
// sends the commands and reads their answers on its own thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class LoopbackPhones {
 public:
  enum class Probe { None, PhoneZero };
  // Connects `count` phones to 127.0.0.1:`port` and starts taking in their lines.
  LoopbackPhones(std::uint16_t port, int count, Probe probe);
  ~LoopbackPhones();
  LoopbackPhones(const LoopbackPhones&) = delete;
  LoopbackPhones& operator=(const LoopbackPhones&) = delete;

  bool Connected() const { return connected_; }
  int Count() const { return static_cast<int>(sockets_.size()); }

  // With a probe: phone 0 sends `command` (a line feed is added) and reads until a line containing `expected`
  // arrives. Milliseconds from the send to the end of that line; negative after `timeoutMs`.
  double TimeCommand(const std::string& command, const std::string& expected, int timeoutMs);

 private:
  void DrainOthers();
  // Reads what phone 0 has now; false when its connection ended.
  bool ReadProbe();

  std::vector<int> sockets_;
  bool connected_ = false;
  Probe probe_;
  std::string probeInput_;
  std::atomic<bool> draining_{true};
  std::thread drainer_;
};

// Waits (2 s at most) until the module's server, which takes phones in on its own thread, has
// `count` clients.
void WaitForClients(unsigned count);

// The host's timer on its own thread, as the host's user-interface thread runs it: every `periodUs`
// on the system clock, `fire` is called.
class PeriodicTimer {
 public:
  PeriodicTimer(void (*fire)(void*), void* context, long periodUs);
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

 private:
  std::atomic<bool> running_{true};
  std::thread thread_;
};
