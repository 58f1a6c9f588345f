#include "tools/soak/ledger.h"

#include <optional>

#include "remote/command_fields.h"

const char* KindName(PhoneKind kind) {
  switch (kind) {
    case PhoneKind::Steady:
      return "steady";
    case PhoneKind::Garbage:
      return "garbage";
    case PhoneKind::StopsReading:
      return "stops reading";
    case PhoneKind::FloodNoLineFeed:
      return "flood without line feed";
    case PhoneKind::FloodLines:
      return "flood of commands";
    case PhoneKind::Quick:
      return "connects and leaves";
    case PhoneKind::HalfLine:
      return "half a line";
  }
  return "?";
}

bool MustBeHeard(PhoneKind kind) { return kind == PhoneKind::Steady || kind == PhoneKind::Garbage; }

const char* ExpectedDropReason(PhoneKind kind) {
  switch (kind) {
    case PhoneKind::StopsReading:
      return "stopped reading (4 MiB owed)";
    case PhoneKind::FloodNoLineFeed:
      return "no line feed within 64 KiB";
    case PhoneKind::FloodLines:
      return "its share of the command queue full (256 lines)";
    default:
      return "UNEXPECTED";
  }
}

int Ledger::OpenSession(int phone, PhoneKind kind) {
  std::lock_guard<std::mutex> guard(lock_);
  const int session = nextSession_[phone]++;
  SessionRecord& record = sessions_[{phone, session}];
  record.phone = phone;
  record.kind = kind;
  return session;
}

void Ledger::Sent(int phone, int session, long lines, long garbage) {
  std::lock_guard<std::mutex> guard(lock_);
  SessionRecord& record = sessions_[{phone, session}];
  record.sent += lines;
  record.garbageSent += garbage;
}

void Ledger::Ended(int phone, int session, SessionEnd end, long stateLines, long badLines,
                   const std::string& badSample) {
  std::lock_guard<std::mutex> guard(lock_);
  SessionRecord& record = sessions_[{phone, session}];
  record.ended = true;
  record.end = end;
  record.stateLines = stateLines;
  record.badLines = badLines;
  if (firstBadLine_.empty() && !badSample.empty()) firstBadLine_ = badSample;
}

void Ledger::DiscoveryReply(bool answered) {
  std::lock_guard<std::mutex> guard(lock_);
  ++(answered ? discoveryReplies_ : discoveryMisses_);
}

void Ledger::Performed(const std::string& line) {
  const std::optional<int> phone = ReadIntField(line, "phone");
  const std::optional<int> session = ReadIntField(line, "session");
  const std::optional<int> seq = ReadIntField(line, "seq");
  std::lock_guard<std::mutex> guard(lock_);
  ++linesPerformed_;
  if (!phone || !session || !seq) {
    ++untaggedPerformed_;
    return;
  }
  if (*seq == kPartialLineSeq) {
    ++partialLinesPerformed_;
    return;
  }
  const auto found = sessions_.find({*phone, *session});
  if (found == sessions_.end()) {
    ++untaggedPerformed_;
    return;
  }
  SessionRecord& record = found->second;
  ++record.performed;
  if (*seq != record.lastSeq + 1) ++record.outOfOrder;
  if (*seq > record.lastSeq) record.lastSeq = *seq;
}

Ledger::Summary Ledger::Take() const {
  std::lock_guard<std::mutex> guard(lock_);
  Summary summary;
  for (const auto& entry : sessions_) summary.sessions.push_back(entry.second);
  summary.linesPerformed = linesPerformed_;
  summary.untaggedPerformed = untaggedPerformed_;
  summary.partialLinesPerformed = partialLinesPerformed_;
  summary.discoveryReplies = discoveryReplies_;
  summary.discoveryMisses = discoveryMisses_;
  summary.firstBadLine = firstBadLine_;
  return summary;
}
