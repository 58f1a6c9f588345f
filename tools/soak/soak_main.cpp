// gigbolt-soak: the module in the stand-in host with a large project runs a show on real time while
// simulated phones come and go, send valid and garbage commands, stop reading and flood. At the end
// it reports what was sent and performed, who was dropped and why, the state lines each phone got,
// memory, and the longest gap between two timer ticks, and checks that nothing was lost: the setlist
// stored in the project is the one the performed commands built.
//   gigbolt-soak [--seconds N] [--phones N] [--seed N] [--regions N] [--markers N] [--tracks N]
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "app/operations.h"
#include "module/entry.h"
#include "remote/server.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "standin/fake_host.h"
#include "support/app_access.h"
#include "support/remote_access.h"
#include "support/setlist_model.h"
#include "support/setlist_text.h"
#include "tools/soak/ledger.h"
#include "tools/soak/phone.h"
#include "tools/soak/show_project.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kTickPeriodMs = 1000.0 / 30.0;  // the host's timer, about 30 times a second
constexpr double kStarvedGapMs = 100.0;          // three periods without a tick
constexpr long kFlatSlackKb = 16 * 1024;         // growth after warm-up still counted as flat
constexpr int kJudgeMemoryFromSeconds = 300;     // shorter runs report memory without judging it

struct Options {
  int seconds = 60;
  int phones = 16;
  std::uint64_t seed = 20261222;
  ShowProjectSize size;
};

bool ParseInt(const char* text, long low, long high, long& out) {
  const char* end = text + std::strlen(text);
  return std::from_chars(text, end, out).ptr == end && out >= low && out <= high;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    long value = 0;
    if (i + 1 >= argc || !ParseInt(argv[i + 1], 1, 1000000, value)) return false;
    ++i;
    if (name == "--seconds")
      o.seconds = static_cast<int>(value);
    else if (name == "--phones")
      o.phones = static_cast<int>(value);
    else if (name == "--seed")
      o.seed = static_cast<std::uint64_t>(value);
    else if (name == "--regions")
      o.size.regions = static_cast<int>(value);
    else if (name == "--markers")
      o.size.markers = static_cast<int>(value);
    else if (name == "--tracks")
      o.size.tracks = static_cast<int>(value);
    else
      return false;
  }
  return true;
}

// A figure of /proc/self/status, in KiB.
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
  return 0;
}

// The setlist as the project holds it, read from its extension state without the module's code.
std::optional<Setlist> StoredSetlist(const standin::FakeProject& project, std::string& why) {
  const auto value = [&](const std::string& key) { return project.ExtStateValue("Gigbolt", key); };
  const std::optional<std::string> countText = value("Setlist.Count");
  long count = 0;
  if (!countText || !ParseInt(countText->c_str(), 0, 100000, count)) {
    why = "no readable Setlist.Count";
    return std::nullopt;
  }
  Setlist setlist;
  for (long i = 0; i < count; ++i) {
    const std::string prefix = "Setlist.Item." + std::to_string(i) + ".";
    const std::optional<std::string> id = value(prefix + "RegionID");
    const std::optional<std::string> type = value(prefix + "Type");
    const std::optional<std::string> autoStart = value(prefix + "AutoStart");
    long regionId = 0;
    if (!id || !type || !autoStart || !ParseInt(id->c_str(), -1, 1 << 30, regionId)) {
      why = "entry " + std::to_string(i) + " is incomplete";
      return std::nullopt;
    }
    setlist.items.push_back(SetlistItem{static_cast<int>(regionId), *type == "PAUSE", *autoStart == "1"});
  }
  return setlist;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

struct TickStats {
  std::vector<double> gapsMs;
  double longestTickMs = 0.0;
  long ticks = 0;
};

struct MemorySample {
  double atSeconds;
  long rssKb;
  long heapKb;  // allocated and not freed: what a leak would grow, without the allocator's slack
};

long HeapInUseKb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// How a memory figure moved after the warm-up.
struct Trend {
  double lowKb = 0, highKb = 0, firstHalfKb = 0, secondHalfKb = 0;
  bool Flat() const {
    return secondHalfKb - firstHalfKb <= std::max(static_cast<double>(kFlatSlackKb), firstHalfKb / 10.0);
  }
  std::string Text() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "between %.1f and %.1f MiB, mean %.1f MiB in the first half and %.1f MiB in the second",
                  lowKb / 1024.0, highKb / 1024.0, firstHalfKb / 1024.0, secondHalfKb / 1024.0);
    return text;
  }
};

Trend TrendAfter(const std::vector<MemorySample>& samples, double warmUp, long MemorySample::*figure) {
  std::vector<double> after;
  for (const MemorySample& m : samples)
    if (m.atSeconds >= warmUp) after.push_back(static_cast<double>(m.*figure));
  Trend t;
  if (after.empty()) return t;
  const std::size_t half = after.size() / 2;
  double first = 0.0, second = 0.0;
  for (std::size_t i = 0; i < after.size(); ++i) (i < half ? first : second) += after[i];
  t.lowKb = *std::min_element(after.begin(), after.end());
  t.highKb = *std::max_element(after.begin(), after.end());
  t.firstHalfKb = half > 0 ? first / static_cast<double>(half) : second;
  t.secondHalfKb = second / static_cast<double>(after.size() - half);
  return t;
}

// The timer tick, on this thread as on the host's user-interface thread, at a steady 30 Hz.
class TickLoop {
 public:
  explicit TickLoop(standin::FakeHost& host) : host_(host) {}

  void Tick() {
    const SteadyClock::time_point now = SteadyClock::now();
    if (next_ == SteadyClock::time_point()) next_ = now;
    if (now < next_) std::this_thread::sleep_until(next_);
    const SteadyClock::time_point start = SteadyClock::now();
    if (last_ != SteadyClock::time_point()) stats.gapsMs.push_back(Ms(start - last_));
    last_ = start;
    host_.FireTimer();
    const SteadyClock::time_point end = SteadyClock::now();
    stats.longestTickMs = std::max(stats.longestTickMs, Ms(end - start));
    ++stats.ticks;
    next_ += std::chrono::microseconds(static_cast<long>(kTickPeriodMs * 1000.0));
    if (next_ < end) next_ = end;  // a late tick is not made up for with a burst
  }

  TickStats stats;

 private:
  static double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
  standin::FakeHost& host_;
  SteadyClock::time_point next_{};
  SteadyClock::time_point last_{};
};

// The phones' process: waits for the discovery port, runs the phones for the run's length, lets them
// leave, and writes its side of the ledger back.
[[noreturn]] void RunPhoneProcess(const Options& options, int portPipe, int ledgerPipe) {
  char portText[16] = {};
  long discoveryPort = 0;
  const ssize_t n = read(portPipe, portText, sizeof portText - 1);
  if (n <= 0 || !ParseInt(portText, 1, 65535, discoveryPort)) _exit(3);
  Ledger ledger;
  std::atomic<bool> stop{false};
  std::vector<std::thread> phones;
  for (int p = 0; p < options.phones; ++p) {
    PhoneSetup setup;
    setup.id = p;
    setup.discoveryPort = static_cast<std::uint16_t>(discoveryPort);
    setup.seed = options.seed * 1000003u + static_cast<std::uint64_t>(p);
    setup.regions = options.size.regions;
    setup.tracks = options.size.tracks;
    setup.band = p == 0;
    phones.emplace_back([setup, &ledger, &stop] { RunPhone(setup, ledger, stop); });
  }
  std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
  stop = true;
  for (std::thread& phone : phones) phone.join();
  const std::string text = ledger.Serialize();
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t written = write(ledgerPipe, text.data() + done, text.size() - done);
    if (written <= 0) _exit(4);
    done += static_cast<std::size_t>(written);
  }
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: gigbolt-soak [--seconds N] [--phones N] [--seed N] [--regions N] [--markers N] "
                 "[--tracks N]\n");
    return 2;
  }
  // The phones get their own process before anything else starts a thread.
  int portPipe[2];
  int ledgerPipe[2];
  if (pipe(portPipe) != 0 || pipe(ledgerPipe) != 0) return 1;
  const pid_t phoneProcess = fork();
  if (phoneProcess < 0) return 1;
  if (phoneProcess == 0) {
    close(portPipe[1]);
    close(ledgerPipe[0]);
    RunPhoneProcess(options, portPipe[0], ledgerPipe[1]);
  }
  close(portPipe[0]);
  close(ledgerPipe[1]);

  standin::FakeHost host;
  host.SetRecording(false);  // a long run: the host keeps no list of calls
  host.Project() = MakeShowProject(options.size);
  SetRemotePortsForLoads(
      RemotePorts{0, {0, 0}});  // the system picks them, so a soak never meets a running instance
  if (ReaperPluginEntry(nullptr, host.Record()) != 1 || TheRemoteServer()->Port() == 0) {
    std::fprintf(stderr, "soak: the module did not load with its server running\n");
    return 1;
  }

  // Every performed line is first held against the model of the setlist it should build.
  std::string why;
  const std::optional<Setlist> initial = StoredSetlist(host.Project(), why);
  RemoteServer* server = TheRemoteServer();
  Setlist model = TheShow().setlist;
  Ledger ledger;
  long setlistEdits = 0;
  long refusedWhilePlaying = 0;
  long divergences = 0;
  std::string firstDivergence;
  server->SetCommandHandler([&](const std::string& line) {
    ledger.Performed(line);
    if (const auto edit = setlist_model::SetupEditOf(line)) {
      Setlist after;
      // While a song plays the setlist is not edited, from the window or from a phone.
      if (!Allowed(GuardedAction::EditSetlist, CurrentMusic(TheApp()))) {
        ++refusedWhilePlaying;
      } else if (setlist_model::ExpectRequested(TheApp().project.reading, *edit, model, after)) {
        model = after;
        ++setlistEdits;
      }
    }
    HandleRemoteCommand(line);
    if (!setlist_model::SameItems(TheShow().setlist, model)) {
      if (divergences++ == 0)
        firstDivergence = "after " + line.substr(0, 120) + ": module [" + Describe(TheShow().setlist) +
                          "], model [" + Describe(model) + "]";
      model.items = TheShow().setlist.items;  // go on from the module's list, so later edits still count
    }
  });

  std::printf(
      "soak: %d s, %d phones; project: %d regions, %d markers, %d tracks; TCP port %u, discovery port %u\n",
      options.seconds, options.phones, options.size.regions, options.size.markers, options.size.tracks,
      server->Port(), server->BoundDiscoveryPort());
  std::fflush(stdout);

  const std::string portText = std::to_string(server->BoundDiscoveryPort());
  if (write(portPipe[1], portText.data(), portText.size()) != static_cast<ssize_t>(portText.size())) return 1;
  close(portPipe[1]);

  TickLoop loop(host);
  std::vector<MemorySample> memory;
  const SteadyClock::time_point begin = SteadyClock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(SteadyClock::now() - begin).count(); };
  double nextSample = 0.0;
  double nextProgress = 60.0;
  while (elapsed() < options.seconds) {
    loop.Tick();
    const double t = elapsed();
    if (t >= nextSample) {
      memory.push_back({t, StatusKb("VmRSS"), HeapInUseKb()});
      nextSample += 1.0;
    }
    if (t >= nextProgress) {
      std::printf(
          "  %4.0f s: %ld ticks, %ld lines performed, resident %ld MiB, heap %ld MiB, %u phones connected, "
          "%zu setlist entries\n",
          t, loop.stats.ticks, ledger.Take().linesPerformed, memory.back().rssKb / 1024,
          memory.back().heapKb / 1024, server->ClientCount(), TheShow().setlist.items.size());
      std::fflush(stdout);
      nextProgress += 60.0;
    }
  }
  // The phones leave politely; the tick goes on until every line they sent has been performed and
  // their process has reported.
  std::string phoneReport;
  const SteadyClock::time_point leaveBy = SteadyClock::now() + std::chrono::seconds(40);
  bool reported = false;
  while (!reported && SteadyClock::now() < leaveBy) {
    loop.Tick();
    pollfd p{ledgerPipe[0], POLLIN, 0};
    while (poll(&p, 1, 0) == 1) {
      char buffer[65536];
      const ssize_t n = read(ledgerPipe[0], buffer, sizeof buffer);
      if (n <= 0) {
        reported = true;
        break;
      }
      phoneReport.append(buffer, static_cast<std::size_t>(n));
    }
  }
  for (int i = 0; i < 10; ++i) loop.Tick();
  int phoneStatus = -1;
  if (!reported) kill(phoneProcess, SIGKILL);
  waitpid(phoneProcess, &phoneStatus, 0);
  const bool phonesLeft =
      reported && WIFEXITED(phoneStatus) && WEXITSTATUS(phoneStatus) == 0 && ledger.Absorb(phoneReport);
  // The kernel's high-water mark lags behind its own resident count; the samples fill the gap.
  long peakKb = StatusKb("VmHWM");
  for (const MemorySample& m : memory) peakKb = std::max(peakKb, m.rssKb);
  const std::size_t hostFaults = host.Faults().size();
  const int liveSources = host.LiveSourceCount();

  const SteadyClock::time_point unloadStart = SteadyClock::now();
  ReaperPluginEntry(nullptr, nullptr);
  const double unloadMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - unloadStart).count();
  const std::optional<Setlist> stored = StoredSetlist(host.Project(), why);

  // ---- Report -----------------------------------------------------------------------------------
  const Ledger::Summary summary = ledger.Take();
  bool pass = phonesLeft;
  std::map<std::string, long> drops;
  std::vector<PhoneTotals> perPhone(static_cast<std::size_t>(options.phones));
  long sent = 0, garbage = 0, lost = 0, outOfOrder = 0, stateLines = 0, badLines = 0;
  long left = 0, discoveryReplies = 0, noDiscovery = 0, noConnect = 0, unexpectedDrops = 0;
  std::map<PhoneKind, long> sessionsByKind, sentByKind, performedByKind;
  std::vector<double> linesPerReadingSession;
  long unreported = 0;  // performed lines of sessions that no phone reported
  for (const SessionRecord& s : summary.sessions) {
    if (!s.reported || s.phone < 0 || s.phone >= options.phones) {
      unreported += s.performed;
      continue;
    }
    PhoneTotals& phone = perPhone[static_cast<std::size_t>(s.phone)];
    ++phone.sessions;
    phone.sent += s.sent;
    phone.performed += s.performed;
    phone.stateLines += s.stateLines;
    phone.badLines += s.badLines;
    ++sessionsByKind[s.kind];
    sentByKind[s.kind] += s.sent;
    performedByKind[s.kind] += s.performed;
    sent += s.sent;
    garbage += s.garbageSent;
    outOfOrder += s.outOfOrder;
    stateLines += s.stateLines;
    badLines += s.badLines;
    if (s.kind == PhoneKind::Steady || s.kind == PhoneKind::Garbage)
      linesPerReadingSession.push_back(static_cast<double>(s.stateLines));
    // Every session asks the discovery port first; all but the unanswered ones got a reply.
    if (s.end != SessionEnd::NoDiscoveryReply) ++discoveryReplies;
    switch (s.end) {
      case SessionEnd::Left:
        ++left;
        break;
      case SessionEnd::NoDiscoveryReply:
        ++noDiscovery;
        break;
      case SessionEnd::CouldNotConnect:
        ++noConnect;
        break;
      case SessionEnd::DroppedByServer:
        ++phone.dropped;
        ++drops[ExpectedDropReason(s.kind)];
        if (MustBeHeard(s.kind)) ++unexpectedDrops;
        break;
    }
    if (MustBeHeard(s.kind) && s.end == SessionEnd::Left && s.performed != s.sent)
      lost += std::labs(s.sent - s.performed);
  }
  const double runSeconds = elapsed();
  std::printf("\nsessions: %zu (", summary.sessions.size());
  for (int k = 0; k < kPhoneKinds; ++k)
    std::printf("%s%s %ld", k ? ", " : "", KindName(static_cast<PhoneKind>(k)),
                sessionsByKind[static_cast<PhoneKind>(k)]);
  std::printf(")\n");
  std::printf("discovery: %ld replies, %ld requests unanswered three times; connections refused: %ld\n",
              discoveryReplies, noDiscovery, noConnect);
  std::printf("commands: sent %ld, performed %ld (%ld carry no phone's tag)\n", sent, summary.linesPerformed,
              summary.untaggedPerformed);
  std::printf(
      "  sent / performed: steady %ld / %ld; garbage phones %ld / %ld (%ld garbage lines); floods %ld / %ld;"
      " phones that stopped reading %ld / %ld\n",
      sentByKind[PhoneKind::Steady], performedByKind[PhoneKind::Steady], sentByKind[PhoneKind::Garbage],
      performedByKind[PhoneKind::Garbage], garbage, sentByKind[PhoneKind::FloodLines],
      performedByKind[PhoneKind::FloodLines], sentByKind[PhoneKind::StopsReading],
      performedByKind[PhoneKind::StopsReading]);
  std::printf("  lost (sent by a steady or garbage phone that left by itself, not performed once): %ld\n",
              lost);
  std::printf("  performed but sent by no phone: %ld\n", unreported);
  std::printf("  lines performed out of order: %ld; parts of lines performed: %ld\n", outOfOrder,
              summary.partialLinesPerformed);
  std::printf("clients: %ld left by themselves; dropped by the server:", left);
  if (drops.empty()) std::printf(" none");
  for (const auto& d : drops) std::printf(" %s %ld;", d.first.c_str(), d.second);
  std::printf("\n");
  std::printf("state lines: %ld received, %ld not the JSON they should be%s%s\n", stateLines, badLines,
              summary.firstBadLine.empty() ? "" : "; first: ", summary.firstBadLine.c_str());
  std::printf("  per reading session: min %.0f, median %.0f, max %.0f\n",
              Percentile(linesPerReadingSession, 0.0), Percentile(linesPerReadingSession, 0.5),
              Percentile(linesPerReadingSession, 1.0));
  std::printf("  per phone (sessions / lines sent / performed / state lines / dropped):\n");
  for (int p = 0; p < options.phones; ++p) {
    const PhoneTotals& t = perPhone[static_cast<std::size_t>(p)];
    std::printf("    %2d: %4ld / %6ld / %6ld / %7ld / %3ld%s", p, t.sessions, t.sent, t.performed,
                t.stateLines, t.dropped, p % 2 == 1 || p + 1 == options.phones ? "\n" : "   ");
  }
  const TickStats& ticks = loop.stats;
  const double maxGap =
      ticks.gapsMs.empty() ? 0.0 : *std::max_element(ticks.gapsMs.begin(), ticks.gapsMs.end());
  const bool starved = maxGap > kStarvedGapMs;
  std::printf(
      "ticks: %ld (%.1f per second); gap median %.1f ms, 99.9%% %.1f ms, max %.1f ms; longest tick %.1f ms "
      "-> %s\n",
      ticks.ticks, static_cast<double>(ticks.ticks) / runSeconds, Percentile(ticks.gapsMs, 0.5),
      Percentile(ticks.gapsMs, 0.999), maxGap, ticks.longestTickMs, starved ? "STARVED" : "never starved");
  // Memory after warm-up (a fifth of the run, at most two minutes): the mean of the first half of
  // what follows against the mean of the second half, so that one busy moment (a phone that stopped
  // reading is owed up to two state lines) is not taken for growth. The heap in use is what a leak grows; the
  // resident size adds what the allocator keeps for its threads.
  const double warmUp = std::min(120.0, options.seconds / 5.0);
  const Trend rss = TrendAfter(memory, warmUp, &MemorySample::rssKb);
  const Trend heap = TrendAfter(memory, warmUp, &MemorySample::heapKb);
  const bool judged = options.seconds >= kJudgeMemoryFromSeconds;
  const bool flat = !judged || (rss.Flat() && heap.Flat());
  std::printf("memory: peak resident %.1f MiB; after %.0f s warm-up:\n", peakKb / 1024.0, warmUp);
  std::printf("  resident %s\n  heap in use %s\n  -> %s\n", rss.Text().c_str(), heap.Text().c_str(),
              !judged ? "not judged in a run this short" : (flat ? "flat" : "GROWING"));
  const bool storedOk = stored && setlist_model::SameItems(*stored, model);
  std::printf(
      "setlist: %zu entries after %ld edits from the phones (%ld more refused while music played); the "
      "module "
      "followed the rules: %s; stored in the project = built by the commands: %s\n",
      model.items.size(), setlistEdits, refusedWhilePlaying, divergences == 0 ? "yes" : "NO",
      storedOk ? "yes" : "NO");
  if (!initial) std::printf("  the project's starting setlist could not be read: %s\n", why.c_str());
  if (divergences) std::printf("  %ld divergences; first %s\n", divergences, firstDivergence.c_str());
  if (!storedOk)
    std::printf("  stored [%s]\n  built  [%s]\n", stored ? Describe(*stored).c_str() : why.c_str(),
                Describe(model).c_str());
  std::printf("host: %zu misuses of the host noticed, %d count-in sources left alive at the end\n",
              hostFaults, liveSources);
  std::printf("unload: server stopped and module unloaded in %.0f ms\n", unloadMs);
  if (!phonesLeft) std::printf("the phones' process did not finish and report within 40 s of the end\n");

  pass = pass && initial && lost == 0 && unreported == 0 && outOfOrder == 0 &&
         summary.partialLinesPerformed == 0 && badLines == 0 && unexpectedDrops == 0 && !starved && flat &&
         divergences == 0 && storedOk && hostFaults == 0 && liveSources <= 1 && unloadMs < 2000.0;
  std::printf("soak: %s\n", pass ? "PASS" : "FAIL");
  std::fflush(stdout);
  return pass ? 0 : 1;
}
