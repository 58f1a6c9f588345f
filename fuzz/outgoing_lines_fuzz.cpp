// What a phone is owed, driven by a phone that reads whatever it likes: nothing for a long time, a
// byte at a time, or everything, while lines that must arrive and state lines are queued in any
// order and time moves on. Whatever it reads must be whole lines, those that must arrive all and in
// order, state lines only ever newer than the last one read; what is owed never exceeds the line
// being sent plus the waiting lines plus the newest state; and the stall watch fires exactly when
// something has been owed with nothing taken for ten seconds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "remote/outgoing_lines.h"

namespace {

SharedLine MakeLine(char kind, int serial, std::size_t padding) {
  return std::make_shared<const std::string>(std::string(1, kind) + std::to_string(serial) + ":" +
                                             std::string(padding, 'x') + "\n");
}

// Serial of a received line ("L12:xx" or "S3:x"), its kind in `kind`.
int SerialOf(const std::string& line, char* kind) {
  *kind = line[0];
  return std::stoi(line.substr(1, line.find(':') - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  OutgoingLines lines;
  std::int64_t now = 1000;
  std::int64_t lastTaken = now;  // the peer's own record of its last progress while owed
  bool wasOwed = false;
  int nextLine = 0;
  int nextState = 0;
  int linesRead = 0;
  int newestStateRead = -1;
  std::size_t longestLine = 0;
  std::string received;
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: {
        const std::size_t padding = input.ConsumeIntegralInRange<std::size_t>(0, 300);
        longestLine = std::max(longestLine, padding + 16);
        if (!wasOwed) lastTaken = now;
        if (lines.AddLine(MakeLine('L', nextLine, padding), now)) ++nextLine;
        break;
      }
      case 1: {
        const std::size_t padding = input.ConsumeIntegralInRange<std::size_t>(0, 300);
        longestLine = std::max(longestLine, padding + 16);
        if (!wasOwed) lastTaken = now;
        lines.SetState(MakeLine('S', nextState++, padding), now);
        break;
      }
      case 2: {
        // The peer takes up to this many bytes, as a socket with that much room would.
        std::size_t room = input.ConsumeIntegralInRange<std::size_t>(0, 700);
        while (room > 0) {
          std::size_t available = 0;
          const char* bytes = lines.Next(&available);
          if (available == 0) break;
          const std::size_t n = std::min(room, available);
          received.append(bytes, n);
          lines.Sent(n, now);
          lastTaken = now;
          room -= n;
        }
        break;
      }
      case 3:
        now += input.ConsumeIntegralInRange<std::int64_t>(0, 4 * OutgoingLines::kStallLimitNs / 3);
        break;
      default:
        FUZZ_CHECK(lines.Stalled(now) == (wasOwed && now - lastTaken >= OutgoingLines::kStallLimitNs),
                   "the stall watch disagrees with the peer's own record");
        break;
    }
    // Whole lines only: check every complete one received so far.
    std::size_t end;
    while ((end = received.find('\n')) != std::string::npos) {
      const std::string line = received.substr(0, end);
      received.erase(0, end + 1);
      char kind = 0;
      const int serial = SerialOf(line, &kind);
      if (kind == 'L') {
        FUZZ_CHECK(serial == linesRead, "a line that must arrive was lost or came out of order");
        ++linesRead;
      } else {
        FUZZ_CHECK(kind == 'S' && serial > newestStateRead, "an older state line came after a newer one");
        newestStateRead = serial;
      }
    }
    FUZZ_CHECK(lines.OwedBytes() <= (OutgoingLines::kMaxWaitingLines + 2) * longestLine,
               "more owed than the line being sent, the waiting lines and the newest state");
    wasOwed = lines.Owed();
  }
  return 0;
}
