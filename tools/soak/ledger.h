// What the soak's phones did and what the module performed, session by session. The phones run in
// a process of their own (so that the host's memory figures are the module's alone) and write their
// side from their threads; the host process writes what the command handler performed, then takes in
// the phones' side when they are done. One lock guards it all.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

enum class PhoneKind {
  Steady,           // valid commands at a phone's pace, reads every line, leaves politely
  Garbage,          // the same with every other line garbage
  StopsReading,     // stops reading with a small receive buffer, keeps sending now and then
  FloodNoLineFeed,  // sends a long run without a line feed
  FloodLines,       // sends thousands of valid commands at once
  Quick,            // connects and leaves at once
  HalfLine,         // sends part of a line and leaves
};
constexpr int kPhoneKinds = 7;
const char* KindName(PhoneKind kind);
// Sessions of these kinds give the server no reason to drop them: every line they send must be
// performed, and a drop is a failure.
bool MustBeHeard(PhoneKind kind);
// Why the server drops a session of this kind, when it does.
const char* ExpectedDropReason(PhoneKind kind);

// Lines of a half-line session carry this sequence number: performing one is a failure.
constexpr int kPartialLineSeq = -1;

enum class SessionEnd { Left, DroppedByServer, NoDiscoveryReply, CouldNotConnect };

struct SessionRecord {
  int phone = 0;
  PhoneKind kind = PhoneKind::Steady;
  SessionEnd end = SessionEnd::Left;
  long sent = 0;         // complete, tagged lines
  long garbageSent = 0;  // of which garbage
  long performed = 0;    // tagged lines the module performed
  int lastSeq = -1;
  long outOfOrder = 0;  // performed twice, or after a later one
  long stateLines = 0;
  long badLines = 0;      // received lines that are not the JSON they should be
  bool reported = false;  // the phones' side of the record is in
};

struct PhoneTotals {
  long sessions = 0;
  long sent = 0;
  long performed = 0;
  long stateLines = 0;
  long badLines = 0;
  long dropped = 0;
};

class Ledger {
 public:
  int OpenSession(int phone, PhoneKind kind);
  void Sent(int phone, int session, long lines, long garbage);
  void Ended(int phone, int session, SessionEnd end, long stateLines, long badLines,
             const std::string& badSample);

  // Timer tick: one line handed to the command handler.
  void Performed(const std::string& line);

  // The phones' side as text, and taking it in on the host's side.
  std::string Serialize() const;
  bool Absorb(const std::string& text);

  struct Summary {
    std::vector<SessionRecord> sessions;
    long linesPerformed = 0;
    long untaggedPerformed = 0;
    long partialLinesPerformed = 0;
    std::string firstBadLine;
  };
  Summary Take() const;

 private:
  mutable std::mutex lock_;
  std::map<std::pair<int, int>, SessionRecord> sessions_;
  std::map<int, int> nextSession_;
  long linesPerformed_ = 0;
  long untaggedPerformed_ = 0;
  long partialLinesPerformed_ = 0;
  std::string firstBadLine_;
};
