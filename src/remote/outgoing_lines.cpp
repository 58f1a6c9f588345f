/*
 * Decides which bytes a peer gets next and notices when it stops taking them. The sender takes a
 * piece from Next, reports what went out through Sent, and repeats; Stalled compares the time of
 * the last progress with the limit.
 */
#include "remote/outgoing_lines.h"

#include <utility>

void OutgoingLines::StartWatchIfIdle(std::int64_t nowNs) {
  // Must run before the new line is stored: afterwards Owed is true, and the idle time before it
  // would count as a stall.
  if (!Owed()) lastProgressNs = nowNs;
}

bool OutgoingLines::AddLine(SharedLine line, std::int64_t nowNs) {
  if (!line || line->empty()) return true;
  if (waiting.size() >= kMaxWaitingLines) return false;
  StartWatchIfIdle(nowNs);
  waiting.push_back(std::move(line));
  return true;
}

void OutgoingLines::SetState(SharedLine line, std::int64_t nowNs) {
  if (!line || line->empty()) return;
  StartWatchIfIdle(nowNs);
  state = std::move(line);
}

std::size_t OutgoingLines::OwedBytes() const {
  std::size_t bytes = sending ? sending->size() - sentOfSending : 0;
  for (const SharedLine& line : waiting) bytes += line->size();
  if (state) bytes += state->size();
  return bytes;
}

const char* OutgoingLines::Next(std::size_t* size) {
  if (sending && sentOfSending == sending->size()) sending.reset();
  if (!sending) {
    sentOfSending = 0;
    if (!waiting.empty()) {
      sending = std::move(waiting.front());
      waiting.pop_front();
    } else if (state) {
      sending = std::move(state);
      state.reset();
    }
  }
  if (!sending) {
    *size = 0;
    return nullptr;
  }
  *size = sending->size() - sentOfSending;
  return sending->data() + sentOfSending;
}

void OutgoingLines::Sent(std::size_t bytes, std::int64_t nowNs) {
  if (bytes == 0 || !sending) return;
  // A partial send keeps the line: after 40 of 100 bytes, Next offers the remaining 60.
  sentOfSending += bytes;
  if (sentOfSending > sending->size()) sentOfSending = sending->size();
  lastProgressNs = nowNs;
}

bool OutgoingLines::Stalled(std::int64_t nowNs) const {
  return Owed() && nowNs - lastProgressNs >= kStallLimitNs;
}
