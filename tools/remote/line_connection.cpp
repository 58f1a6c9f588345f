/*
 * Carries newline-terminated text lines over one TCP connection. Received bytes collect in a
 * buffer from which ReadLine cuts one line per call, so several lines arriving together are handed
 * out by later calls without touching the socket. Connect has to succeed first; without a socket,
 * reading reports a lost connection and sending fails.
 */
#include "tools/remote/line_connection.h"

#include <chrono>

namespace remote_tool {

namespace {

constexpr int kSendTimeoutMs = 5000;
constexpr std::size_t kReceiveChunk = 64 * 1024;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

LineConnection::~LineConnection() { Close(); }

ConnectResult LineConnection::Connect(platform::Ipv4Endpoint to) {
  // Drops an earlier connection together with its unread bytes, which would otherwise be taken for
  // the start of the new one's first line.
  Close();
  socket_ = platform::OpenTcpSocket();
  if (socket_ == platform::kInvalidSocket) return ConnectResult::Failed;
  // Also bounds the connection attempt where the system applies it to connect.
  platform::SetSendTimeoutMs(socket_, kSendTimeoutMs);
  if (!platform::ConnectSocket(socket_, to)) {
    // The error is read before Close, whose own system calls could replace it.
    const bool refused = platform::IsConnectionRefusedError(platform::LastSocketError());
    Close();
    return refused ? ConnectResult::Refused : ConnectResult::Failed;
  }
  platform::SetNoDelay(socket_);
  return ConnectResult::Connected;
}

ReadResult LineConnection::ReadLine(int timeoutMs, std::string* line) {
  if (socket_ == platform::kInvalidSocket) return ReadResult::Lost;
  const std::int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    // The search resumes where the last one ended, so a long line arriving in many chunks is not
    // scanned from its start each time.
    const std::size_t newline = pending_.find('\n', searched_);
    if (newline != std::string::npos) {
      line->assign(pending_, 0, newline);
      pending_.erase(0, newline + 1);
      searched_ = 0;
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return ReadResult::Line;
    }
    searched_ = pending_.size();
    // Reached only when the buffer holds no complete line: a peer that never sends a newline
    // cannot make it grow without end.
    if (pending_.size() > kMaxLineBytes) return ReadResult::Lost;
    const std::int64_t left = deadline - NowMs();
    // Comes after the buffer search, so a timeout of 0 still returns a line that has already
    // arrived.
    if (left <= 0) return ReadResult::TimedOut;
    const platform::WaitResult wait = platform::WaitReadable(socket_, static_cast<int>(left));
    if (wait == platform::WaitResult::TimedOut) return ReadResult::TimedOut;
    if (wait == platform::WaitResult::Failed) return ReadResult::Lost;
    char buffer[kReceiveChunk];
    const long received = platform::ReceiveBytes(socket_, buffer, sizeof buffer);
    if (received == 0) return ReadResult::Lost;
    if (received < 0) {
      if (platform::IsWouldBlockError(platform::LastSocketError())) continue;
      return ReadResult::Lost;
    }
    pending_.append(buffer, static_cast<std::size_t>(received));
  }
}

bool LineConnection::SendLine(const std::string& line) {
  if (socket_ == platform::kInvalidSocket) return false;
  const std::string text = line + "\n";
  std::size_t sent = 0;
  // One call may take only part of the text, so the rest is offered again. After a failure the
  // peer may have received part of the line.
  while (sent < text.size()) {
    const long n = platform::SendBytes(socket_, text.data() + sent, text.size() - sent);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void LineConnection::FinishAndClose(int timeoutMs) {
  if (socket_ == platform::kInvalidSocket) return;
  // Tells the peer that nothing more will come, then reads and discards its remaining output until
  // it closes or time runs out. Closing with unread data can reset a TCP connection and lose what
  // was just sent.
  platform::ShutdownSending(socket_);
  const std::int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0) break;
    if (platform::WaitReadable(socket_, static_cast<int>(left)) != platform::WaitResult::Ready) break;
    char buffer[kReceiveChunk];
    const long received = platform::ReceiveBytes(socket_, buffer, sizeof buffer);
    if (received == 0) break;
    if (received < 0 && !platform::IsWouldBlockError(platform::LastSocketError())) break;
  }
  Close();
}

void LineConnection::Close() {
  platform::CloseSocket(socket_);
  socket_ = platform::kInvalidSocket;
  pending_.clear();
  searched_ = 0;
}

}  // namespace remote_tool
