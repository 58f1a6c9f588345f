// What one peer is owed: whole lines in order, only the newest state, and the stall watch.
#include "remote/outgoing_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

SharedLine Line(const std::string& text) { return std::make_shared<const std::string>(text); }

// Takes up to `limit` bytes the way a socket that accepts that much would.
std::string Take(OutgoingLines& lines, std::size_t limit, std::int64_t nowNs = 0) {
  std::string taken;
  while (taken.size() < limit) {
    std::size_t size = 0;
    const char* data = lines.Next(&size);
    // A size of zero means nothing is owed, so the loop ends even when the limit was not reached.
    if (size == 0) break;
    // Capping at the limit can stop inside a line, which is how the tests get one half sent.
    const std::size_t n = std::min(size, limit - taken.size());
    taken.append(data, n);
    lines.Sent(n, nowNs);
  }
  return taken;
}

TEST(OutgoingLines, ANewerStateReplacesOneNotYetStartedButNeverOneHalfSent) {
  struct Case {
    const char* name;
    std::size_t takenBeforeSecondState;
    std::string expected;
  };
  // "W\n" is two bytes, so taking three also takes the "S" of the first state. From then on that
  // line has to be finished, or the peer would read the start of one state joined to another.
  const Case cases[] = {
      {"nothing sent yet: only the newest state goes", 0, "W\nS2\n"},
      {"the welcome sent: the older state is replaced", 2, "W\nS2\n"},
      {"the first state half sent: it is finished, then the newest", 3, "W\nS1\nS2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutgoingLines lines;
    ASSERT_TRUE(lines.AddLine(Line("W\n"), 0));
    lines.SetState(Line("S1\n"), 0);
    std::string received = Take(lines, c.takenBeforeSecondState);
    lines.SetState(Line("S2\n"), 0);
    received += Take(lines, 100);
    EXPECT_EQ(received, c.expected);
    EXPECT_FALSE(lines.Owed());
  }
}

TEST(OutgoingLines, APeerThatReadsNothingIsOwedTheLineBeingSentAndTheNewestStateOnly) {
  OutgoingLines lines;
  const std::string big(50000, 's');
  lines.SetState(Line(big + "0\n"), 0);
  Take(lines, 1000);
  for (int i = 1; i <= 1000; ++i) lines.SetState(Line(big + std::to_string(i) + "\n"), 0);
  // The first state has 50002 bytes, of which 1000 are gone, leaving 49002. The newest has 50005,
  // so 99007 are owed; the 999 states between them leave nothing behind.
  EXPECT_EQ(lines.OwedBytes(), (big.size() + 2 - 1000) + (big.size() + 5));
  const std::string rest = Take(lines, 1 << 20);
  EXPECT_EQ(rest.substr(rest.size() - 6), "s1000\n");
}

TEST(OutgoingLines, LinesThatMustArriveComeInOrderBeforeTheStateAndAreBounded) {
  OutgoingLines lines;
  // The state is set first but goes out last, because it has not been started when the lines
  // arrive.
  lines.SetState(Line("S\n"), 0);
  for (std::size_t i = 0; i < OutgoingLines::kMaxWaitingLines; ++i)
    ASSERT_TRUE(lines.AddLine(Line("L" + std::to_string(i) + "\n"), 0));
  // A refused line is not queued: the output below ends with L63, the 64th line, and then the
  // state.
  EXPECT_FALSE(lines.AddLine(Line("one too many\n"), 0));
  const std::string all = Take(lines, 1 << 20);
  EXPECT_EQ(all.substr(0, 6), "L0\nL1\n");
  EXPECT_EQ(all.substr(all.size() - 6), "L63\nS\n");
  // Taking the lines makes room again, so a refusal is not lasting.
  EXPECT_TRUE(lines.AddLine(Line("again\n"), 0));
}

TEST(OutgoingLines, StalledMeansOwedWithNoByteTakenForTenSeconds) {
  constexpr std::int64_t kSecond = 1000000000;
  OutgoingLines lines;
  EXPECT_FALSE(lines.Stalled(100 * kSecond));  // owes nothing
  // The ten seconds count from when something is first owed, here at 100, so 109 is still in time.
  lines.SetState(Line("state\n"), 100 * kSecond);
  EXPECT_FALSE(lines.Stalled(109 * kSecond));
  // Two of the six bytes go at 109, which moves the limit to 119; ten full seconds already count
  // as stalled.
  Take(lines, 2, 109 * kSecond);  // progress restarts the watch
  EXPECT_FALSE(lines.Stalled(118 * kSecond));
  EXPECT_TRUE(lines.Stalled(119 * kSecond));
  Take(lines, 100, 119 * kSecond);
  EXPECT_FALSE(lines.Stalled(500 * kSecond));  // idle after taking everything
  // New data after an idle time starts a new count. Counted from the last byte taken at 119, the
  // peer would be stalled at once.
  lines.SetState(Line("later\n"), 500 * kSecond);
  EXPECT_FALSE(lines.Stalled(509 * kSecond));
  EXPECT_TRUE(lines.Stalled(510 * kSecond));
}

}  // namespace
