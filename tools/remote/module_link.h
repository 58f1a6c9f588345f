// The web remote's side of the protocol: one connection to an instance, kept open on its own
// thread and made again when it is lost (the host restarted, the network dropped), the last state
// line for the pages, and command lines sent back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tools/remote/line_connection.h"
#include "tools/remote/session.h"

namespace remote_tool {

struct LinkSnapshot {
  std::uint64_t version = 0;  // grows with every change below
  bool connected = false;
  std::string where;    // the instance while connected
  std::string problem;  // why there is no connection, while there is none
  std::string state;    // the last state line; kept when the link is lost so pages can still show it
};

class ModuleLink {
 public:
  // Pause between two attempts to reach the instance.
  static constexpr int kRetryMs = 1000;

  explicit ModuleLink(TargetOptions target);
  ~ModuleLink();
  ModuleLink(const ModuleLink&) = delete;
  ModuleLink& operator=(const ModuleLink&) = delete;

  // Told each new connection, loss and problem (once, not at every retry), on the link's thread.
  void SetReporter(std::function<void(const std::string&)> report);

  void Start();
  // Ends the thread and the connection; wakes every WaitForChange.
  void Stop();
  bool Stopping() const;

  LinkSnapshot Current() const;
  // Returns when the version differs from `seen`, when the link stops, or after `timeoutMs`.
  LinkSnapshot WaitForChange(std::uint64_t seen, int timeoutMs) const;

  // Sends one command line; false when there is no connection or sending failed.
  bool Send(const std::string& line);

 private:
  void Run();
  void ServeConnection(LineConnection& connection, const std::string& where);
  void Change(const std::function<void(LinkSnapshot&)>& change);
  void Report(const std::string& message);
  void PauseBeforeRetry();

  const TargetOptions target_;
  std::function<void(const std::string&)> report_;
  std::string lastReport_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  LinkSnapshot snapshot_;
  bool stopping_ = false;

  std::mutex sendMutex_;
  LineConnection* active_ = nullptr;  // the open connection, guarded by sendMutex_

  std::thread thread_;
};

}  // namespace remote_tool
