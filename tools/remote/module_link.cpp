/*
 * Keeps a link to one instance on a background thread: Run resolves the target, opens a session,
 * hands it to ServeConnection and, after a failure or loss, pauses and begins again. Accepted
 * state lines and connection changes go through Change, which raises the snapshot's version and
 * wakes WaitForChange callers on other threads. mutex_ guards the snapshot and the stop flag,
 * sendMutex_ the pointer that Send uses. The reporter has to be set before Start, because the
 * link's thread reads it without a lock.
 */
#include "tools/remote/module_link.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "tools/remote/state_view.h"

namespace remote_tool {

namespace {

constexpr int kReadSliceMs = 250;  // how often the reading thread looks at Stop

// Only a state object goes to the pages, and only one that is a single event line (a carriage
// return would split a server-sent event).
bool IsForwardableState(const std::string& line) {
  if (line.find('\r') != std::string::npos) return false;
  const nlohmann::json message = nlohmann::json::parse(line, nullptr, false);
  return message.is_object() && IsStateMessage(message);
}

}  // namespace

ModuleLink::ModuleLink(TargetOptions target) : target_(target) {}

ModuleLink::~ModuleLink() { Stop(); }

void ModuleLink::SetReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

void ModuleLink::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

// Setting the flag under the mutex keeps a waiter from testing it, missing the notification and
// sleeping on. The reporter must not call this: it runs on the link's thread, which cannot join
// itself. The join can last as long as a discovery or welcome wait in progress.
void ModuleLink::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool ModuleLink::Stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

LinkSnapshot ModuleLink::Current() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return snapshot_;
}

LinkSnapshot ModuleLink::WaitForChange(std::uint64_t seen, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                    [&] { return stopping_ || snapshot_.version != seen; });
  return snapshot_;
}

// Holding sendMutex_ during the whole send keeps ServeConnection from closing the connection under
// it, while readers of the snapshot are not held up.
bool ModuleLink::Send(const std::string& line) {
  std::lock_guard<std::mutex> lock(sendMutex_);
  return active_ != nullptr && active_->SendLine(line);
}

// `change` runs with mutex_ held, so it must not call Current, Stopping or anything else that
// locks it.
void ModuleLink::Change(const std::function<void(LinkSnapshot&)>& change) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    change(snapshot_);
    ++snapshot_.version;
  }
  changed_.notify_all();
}

void ModuleLink::Report(const std::string& message) {
  if (message == lastReport_) return;
  lastReport_ = message;
  if (report_) report_(message);
}

// Waits on the condition instead of sleeping, so that Stop ends the pause early.
void ModuleLink::PauseBeforeRetry() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(kRetryMs), [&] { return stopping_; });
}

void ModuleLink::Run() {
  while (!Stopping()) {
    Target target;
    std::string problem;
    LineConnection connection;
    if (!ResolveTarget(target_, &target, &problem) || !OpenSession(target, &connection, &problem)) {
      Change([&](LinkSnapshot& s) {
        s.connected = false;
        s.where.clear();
        s.problem = problem;
      });
      Report(problem + "; trying again");
      PauseBeforeRetry();
      continue;
    }
    ServeConnection(connection, target.description);
    // A requested stop is not recorded or reported as a loss.
    if (Stopping()) break;
    const std::string lost = "connection to " + target.description + " lost";
    Change([&](LinkSnapshot& s) {
      s.connected = false;
      s.where.clear();
      s.problem = lost;
    });
    Report(lost + "; trying again");
    PauseBeforeRetry();
  }
}

void ModuleLink::ServeConnection(LineConnection& connection, const std::string& where) {
  {
    std::lock_guard<std::mutex> lock(sendMutex_);
    active_ = &connection;
  }
  Change([&](LinkSnapshot& s) {
    s.connected = true;
    s.where = where;
    s.problem.clear();
  });
  Report("connected to " + where);
  std::string line;
  while (!Stopping()) {
    const ReadResult result = connection.ReadLine(kReadSliceMs, &line);
    if (result == ReadResult::Lost) break;
    if (result == ReadResult::Line && IsForwardableState(line))
      Change([&](LinkSnapshot& s) { s.state = line; });
  }
  // active_ is cleared before the connection closes, both under the lock, so Send finds either an
  // open link or none.
  std::lock_guard<std::mutex> lock(sendMutex_);
  active_ = nullptr;
  connection.Close();
}

}  // namespace remote_tool
