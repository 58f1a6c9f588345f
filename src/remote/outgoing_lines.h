// What one peer is still owed, kept small whatever the peer reads. A state line is a snapshot: nobody
// needs an old one, so the newest replaces any older one that has not started going out. Other lines
// (a welcome, a reply) must all arrive, in order, and are few. A peer that reads nothing therefore
// costs the rest of the line being sent plus the newest state line, never a growing backlog; and one
// that has taken no byte for kStallLimitNs while owed something is taken for gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

// One text shared by every peer it goes to, so a state line costs its size once, not once per peer.
using SharedLine = std::shared_ptr<const std::string>;

class OutgoingLines {
 public:
  // A peer owed something that has taken no byte for this long is dropped.
  static constexpr std::int64_t kStallLimitNs = 10000000000;
  // Lines other than the state that may wait behind the one being sent; a peer that would owe more
  // reads nothing of what it asks for.
  static constexpr std::size_t kMaxWaitingLines = 64;

  // Queues a line that must arrive, after everything queued before it; false (nothing queued) when
  // kMaxWaitingLines already wait. `nowNs` starts the stall watch when nothing was owed.
  bool AddLine(SharedLine line, std::int64_t nowNs);
  // Makes `line` the state line to send next, replacing one that has not started going out.
  void SetState(SharedLine line, std::int64_t nowNs);

  // Forgets a state line that has not started going out.
  void DropState() { state.reset(); }

  bool Owed() const { return OwedBytes() != 0; }
  // The unsent rest of the line being sent plus every line waiting.
  std::size_t OwedBytes() const;
  // The unsent rest of the line being sent, starting the next one when the last is done: waiting lines
  // first, then the state. Null with size 0 when nothing is owed.
  const char* Next(std::size_t* size);
  // `bytes` of what Next gave went out.
  void Sent(std::size_t bytes, std::int64_t nowNs);
  // Owed something and nothing taken for kStallLimitNs.
  bool Stalled(std::int64_t nowNs) const;

 private:
  void StartWatchIfIdle(std::int64_t nowNs);

  SharedLine sending;
  std::size_t sentOfSending = 0;
  std::deque<SharedLine> waiting;
  SharedLine state;
  std::int64_t lastProgressNs = 0;
};
