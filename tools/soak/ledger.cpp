/*
 * Keeps one record for each phone and session, filled from two sides: what the phone sent and
 * received, and what the command handler performed. OpenSession gives out the session number that
 * the phone puts in the tags of its lines; Sent adds to the counts while the session runs and
 * Ended closes it. Performed finds the same record again through those tags. Serialize and Absorb
 * carry the phones' half from one ledger to another, and Take copies the result out.
 */
#include "tools/soak/ledger.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <vector>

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
      return "stopped reading (nothing taken for 10 s while owed a line)";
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
  // Each phone's numbers run from 0, since the map makes a missing counter 0.
  const int session = nextSession_[phone]++;
  SessionRecord& record = sessions_[{phone, session}];
  record.phone = phone;
  record.kind = kind;
  return session;
}

// `garbage` is a part of `lines`, not an addition to it: one garbage line comes in as 1 and 1.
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
  record.end = end;
  // These are the session's final totals, so they replace the old values where Sent adds to them.
  record.stateLines = stateLines;
  record.badLines = badLines;
  if (firstBadLine_.empty() && !badSample.empty()) firstBadLine_ = badSample;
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
  // Must come before the record is touched: -1 is no place in the order and would count as out of
  // order.
  if (*seq == kPartialLineSeq) {
    ++partialLinesPerformed_;
    return;
  }
  // Makes the record if this ledger has not met the session, so lines can be counted before Absorb
  // brings the phones' half.
  SessionRecord& record = sessions_[{*phone, *session}];
  record.phone = *phone;
  ++record.performed;
  // The first number expected is 0. With 0, 1, 3, 2 the count is two: 3 comes where 2 was due,
  // then 2 where 4 was due, as lastSeq only rises.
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
  summary.firstBadLine = firstBadLine_;
  return summary;
}

namespace {

// A tab or line end inside the bad line would break the one-line, tab-separated form that Absorb
// reads.
std::string Clean(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  return text;
}

// Keeps empty fields, and gives one empty field for an empty line, so f[0] exists for whatever
// Absorb reads.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

bool Number(const std::string& text, long& value) {
  const char* end = text.data() + text.size();
  // The whole text must be digits: "12x" stops early and fails. Empty text also stops at its end,
  // hence the second test.
  return std::from_chars(text.data(), end, value).ptr == end && !text.empty();
}

}  // namespace

// One line per session, then the first bad line, tab-separated.
std::string Ledger::Serialize() const {
  std::lock_guard<std::mutex> guard(lock_);
  std::ostringstream out;
  for (const auto& entry : sessions_) {
    const SessionRecord& r = entry.second;
    // The performed counts stay out, because the receiving side keeps its own.
    out << "S\t" << r.phone << '\t' << entry.first.second << '\t' << static_cast<int>(r.kind) << '\t'
        << static_cast<int>(r.end) << '\t' << r.sent << '\t' << r.garbageSent << '\t' << r.stateLines << '\t'
        << r.badLines << '\n';
  }
  out << "B\t" << Clean(firstBadLine_) << '\n';
  return out.str();
}

bool Ledger::Absorb(const std::string& text) {
  std::lock_guard<std::mutex> guard(lock_);
  std::istringstream in(text);
  std::string line;
  bool complete = false;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line);
    long v[8] = {};
    if (f[0] == "S" && f.size() == 9) {
      for (int i = 0; i < 8; ++i)
        if (!Number(f[static_cast<std::size_t>(i) + 1], v[i])) return false;
      // Sets only the phones' half, leaving performed, lastSeq and outOfOrder as Performed counted
      // them.
      SessionRecord& r = sessions_[{static_cast<int>(v[0]), static_cast<int>(v[1])}];
      r.phone = static_cast<int>(v[0]);
      r.kind = static_cast<PhoneKind>(v[2]);
      r.end = static_cast<SessionEnd>(v[3]);
      r.sent = v[4];
      r.garbageSent = v[5];
      r.stateLines = v[6];
      r.badLines = v[7];
      r.reported = true;
    } else if (f[0] == "B" && f.size() == 2) {
      firstBadLine_ = f[1];
      // Serialize writes this line last, so text cut off before it makes Absorb return false;
      // records read up to then stay.
      complete = true;
    } else {
      return false;
    }
  }
  return complete;
}
