// Phone pages on loopback for the benchmarks: WebSocket clients of the module's page server (Boost.Beast's
// client side). Page 0 is the probe, which sends the commands and reads their answers; the others take in
// what the module sends as fast as it comes, on a thread of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class LoopbackPages {
 public:
  // Opens `count` pages on 127.0.0.1:`port` (each has read its welcome) and starts taking in their messages.
  LoopbackPages(std::uint16_t port, int count);
  ~LoopbackPages();
  LoopbackPages(const LoopbackPages&) = delete;
  LoopbackPages& operator=(const LoopbackPages&) = delete;

  bool Connected() const;
  int Count() const;

  // Page 0 sends `command` as one message and reads until a message containing `expected` arrives.
  // Milliseconds from the send to that message; negative after `timeoutMs`.
  double TimeCommand(const std::string& command, const std::string& expected, int timeoutMs);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
