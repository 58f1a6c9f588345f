// The benchmark program: Google Benchmark runs each measurement (remote_benchmarks.cpp,
// stage_benchmarks.cpp, count_in_benchmark.cpp), then one table shows every figure beside its goal.
// Run it through scripts/bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/stage_show.h"

namespace {

// Keeps every run's counters by name and prints nothing itself: the program prints one table.
class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    cores = context.cpu_info.num_cpus;
    mhz = context.cpu_info.cycles_per_second / 1e6;
    return true;
  }
  // A run that reported an error leaves its message and no counters, so its cells read n/a in the
  // table.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string name = run.run_name.function_name;
      // Only function and argument make the key, as in "PageBytes/1" or "CountInFile"; the
      // suffixes the library adds for fixed iterations and manual time stay out. PrintTable looks
      // the runs up by these keys.
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.error_occurred) {
        errors.push_back(name + ": " + run.error_message);
        continue;
      }
      for (const auto& counter : run.counters) values[name][counter.first] = counter.second.value;
    }
  }

  // A missing run or counter gives NaN instead of throwing. It passes through the divisions below
  // and ends as "n/a" in Fixed and Verdict, so a partial run still prints a whole table.
  double Value(const std::string& run, const std::string& counter) const {
    const auto r = values.find(run);
    if (r == values.end()) return NAN;
    const auto c = r->second.find(counter);
    return c == r->second.end() ? NAN : c->second;
  }

  int cores = 0;
  double mhz = 0.0;
  std::map<std::string, std::map<std::string, double>> values;
  std::vector<std::string> errors;
};

std::string Fixed(double value, int decimals) {
  if (std::isnan(value)) return "n/a";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The limit itself still meets the goal. NaN is sorted out first, since `<=` with it is false and
// would read as a missed goal.
std::string Verdict(double value, double limit) {
  if (std::isnan(value)) return "n/a";
  return value <= limit ? "yes" : "NO";
}

struct Row {
  std::string what;
  std::string figure;
  std::string spaced;  // the same measurement with its iterations 2 ms apart
  std::string goal;
  std::string met;
};

// Gathers all rows before printing, because a column is as wide as its longest cell. It keeps a
// reference to the reporter, which must outlive it.
class Table {
 public:
  explicit Table(const CollectingReporter& r) : r_(r) {}

  // The suffix is the run's argument, the spacing of its iterations in microseconds: 2000 is 2 ms,
  // 0 is back to back. Runs whose argument means something else, such as the marker count in
  // "IdleTick/2000", are read through the reporter's Value.
  double At(const std::string& run, const std::string& counter, bool spaced) const {
    return r_.Value(run + (spaced ? "/2000" : "/0"), counter);
  }

  // "median (p99)" of a counter prefix, in microseconds.
  std::string Micro(const std::string& run, const std::string& prefix, bool spaced) const {
    return Fixed(At(run, prefix + "median", spaced), 1) + " us (" +
           Fixed(At(run, prefix + "p99", spaced), 1) + ")";
  }

  void Add(Row row) { rows_.push_back(std::move(row)); }

  void Print() const {
    // The header is not among the rows measured below, so the starting widths must cover its
    // headings: the longest, "Figure, 2 ms apart", has 18 characters and starts at 20.
    std::size_t w[5] = {7, 6, 20, 4, 3};
    const Row header{"Measure", "Figure", "Figure, 2 ms apart", "Goal", "Met"};
    for (const Row& row : rows_) {
      w[0] = std::max(w[0], row.what.size());
      w[1] = std::max(w[1], row.figure.size());
      w[2] = std::max(w[2], row.spaced.size());
      w[3] = std::max(w[3], row.goal.size());
      w[4] = std::max(w[4], row.met.size());
    }
    const auto line = [&](const Row& row) {
      std::printf("| %-*s | %-*s | %-*s | %-*s | %-*s |\n", static_cast<int>(w[0]), row.what.c_str(),
                  static_cast<int>(w[1]), row.figure.c_str(), static_cast<int>(w[2]), row.spaced.c_str(),
                  static_cast<int>(w[3]), row.goal.c_str(), static_cast<int>(w[4]), row.met.c_str());
    };
    line(header);
    // Dashes under the header make the output a Markdown table.
    line(Row{std::string(w[0], '-'), std::string(w[1], '-'), std::string(w[2], '-'), std::string(w[3], '-'),
             std::string(w[4], '-')});
    for (const Row& row : rows_) line(row);
  }

 private:
  const CollectingReporter& r_;
  std::vector<Row> rows_;
};

// Other work on the machine shows in every figure; the table says how busy it was.
std::string LoadAverage() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (file == nullptr) return "unknown";
  char text[64] = {};
  const bool read = std::fgets(text, sizeof text, file) != nullptr;
  std::fclose(file);
  if (!read) return "unknown";
  // The file's first field is the one-minute average: "0.52 0.58 0.59 1/234 5678" gives "0.52".
  std::string load(text);
  return load.substr(0, load.find(' '));
}

// Rows are printed in the order they are added. Run and counter names must match those the
// benchmarks register and publish, or the cell reads n/a.
void PrintTable(const CollectingReporter& r) {
  Table t(r);

  const auto both = [&](const std::string& run, const std::string& counter, double limit) {
    return Verdict(t.At(run, counter, false), limit) + " / " + Verdict(t.At(run, counter, true), limit);
  };
  // Both figures come from the same run: a tick of 120 us over a pass of 50 us gives 2.4.
  const auto ratio = [&](const std::string& run, const std::string& counter, const std::string& base,
                         bool spaced) { return t.At(run, counter, spaced) / t.At(run, base, spaced); };
  // The p99 in parentheses is also divided by the median pass, not by the pass's own p99: it shows
  // a slow tick against a usual pass.
  const auto ratios = [&](const std::string& prefix, bool spaced) {
    return Fixed(ratio("TickAndPass", prefix + "median", "pass_us_median", spaced), 2) + " (" +
           Fixed(ratio("TickAndPass", prefix + "p99", "pass_us_median", spaced), 2) + ")";
  };
  const auto ratioVerdict = [&](const std::string& run, const std::string& counter, const std::string& base,
                                double limit) {
    return Verdict(ratio(run, counter, base, false), limit) + " / " +
           Verdict(ratio(run, counter, base, true), limit);
  };

  t.Add({"Tick at scale, median (p99)", t.Micro("TickAndPass", "tick_us_", false),
         t.Micro("TickAndPass", "tick_us_", true), "< 250 us", both("TickAndPass", "tick_us_median", 250.0)});
  // The share is stored as a fraction, so 0.5 prints as 50%; it stands in the goal column with no
  // verdict.
  t.Add({"  ticks that build and send the state line", t.Micro("TickAndPass", "building_us_", false),
         t.Micro("TickAndPass", "building_us_", true),
         "share " + Fixed(100.0 * t.At("TickAndPass", "building_share", false), 0) + "%", ""});
  t.Add({"  the other ticks", t.Micro("TickAndPass", "other_us_", false),
         t.Micro("TickAndPass", "other_us_", true), "", ""});
  t.Add({"One bare pass over " + Fixed(t.At("TickAndPass", "entries", false), 0) + " markers and regions",
         t.Micro("TickAndPass", "pass_us_", false), t.Micro("TickAndPass", "pass_us_", true), "", ""});
  // The ratio's goal is for ticks back to back; 2 ms apart the tick's own time has its goal above.
  t.Add({"Tick / one pass, median (p99)", ratios("tick_us_", false), ratios("tick_us_", true), "<= 3",
         Verdict(ratio("TickAndPass", "tick_us_median", "pass_us_median", false), 3.0)});
  t.Add({"  ticks that build and send the state line", ratios("building_us_", false),
         ratios("building_us_", true), "", ""});

  t.Add({"State line, one fresh reading, the lists unchanged", t.Micro("StateLines", "line_us_", false),
         t.Micro("StateLines", "line_us_", true), "", ""});
  t.Add({"Same object with nlohmann/json, built and dumped", t.Micro("StateLines", "library_us_", false),
         t.Micro("StateLines", "library_us_", true), "", ""});
  t.Add({"State line / library, median",
         Fixed(ratio("StateLines", "line_us_median", "library_us_median", false), 2),
         Fixed(ratio("StateLines", "line_us_median", "library_us_median", true), 2), "<= 0.5",
         ratioVerdict("StateLines", "line_us_median", "library_us_median", 0.5)});
  t.Add({"State line size", Fixed(t.At("StateLines", "bytes", false), 0) + " bytes", "", "", ""});

  // A command waits for the next tick (half a tick on average), and its state leaves in that tick.
  const double latencyP50 = 20.0;
  // At 30 ticks a second a command waits about 33 ms at worst and 17 ms on average, so the two
  // goals leave about 10 ms and 3 ms for everything else.
  const double latencyP99 = 43.0;
  const std::string latencyGoal = "<= " + Fixed(latencyP50, 0) + " / " + Fixed(latencyP99, 0) + " ms";
  // The argument of these runs is the number of clients, so the 2 ms column stays empty. With
  // `goal` false the figures are shown without a goal or verdict; with it, median and p99 must
  // both hold.
  const auto latencyRow = [&](const std::string& what, const std::string& run, bool goal) {
    const double p50 = r.Value(run, "ms_median");
    const double p99 = r.Value(run, "ms_p99");
    const std::string met = std::isnan(p50) ? "n/a" : p50 <= latencyP50 && p99 <= latencyP99 ? "yes" : "NO";
    t.Add({what + ", p50 / p99", Fixed(p50, 1) + " / " + Fixed(p99, 1) + " ms", "", goal ? latencyGoal : "",
           goal ? met : ""});
  };
  for (const int phones : {1, 16, 64})
    latencyRow("Command to state line, " + std::to_string(phones) + (phones == 1 ? " phone" : " phones"),
               "RemoteLatency/" + std::to_string(phones), phones == 64);
  latencyRow("Command to state over the page's WebSocket, 64 pages", "PageLatency/64", true);
  // CPU milliseconds spent per second: 10 ms per s is one hundredth of a core.
  t.Add({"UI-thread CPU in broadcasting, 64 phones",
         Fixed(r.Value("RemoteLatency/64", "broadcast_cpu_ms_per_s"), 1) + " ms per s", "", "", ""});
  t.Add({"UI-thread CPU in broadcasting, 64 pages",
         Fixed(r.Value("PageLatency/64", "broadcast_cpu_ms_per_s"), 1) + " ms per s", "", "", ""});
  t.Add({"  the show alone, no command: 64 phones / 64 pages",
         Fixed(r.Value("RemoteLatency/64", "quiet_cpu_ms_per_s"), 2) + " / " +
             Fixed(r.Value("PageLatency/64", "quiet_cpu_ms_per_s"), 2) + " ms per s",
         "", "pages <= 1 ms per s", Verdict(r.Value("PageLatency/64", "quiet_cpu_ms_per_s"), 1.0)});
  // PageBytes takes 0 for the show playing and 1 for the show stopped.
  t.Add({"Bytes per second per page, lists unchanged: playing",
         Fixed(r.Value("PageBytes/0", "bytes_per_s"), 0) + " B/s", "", "<= 2048 B/s",
         Verdict(r.Value("PageBytes/0", "bytes_per_s"), 2048.0)});
  t.Add({"  stopped in a LIVE show", Fixed(r.Value("PageBytes/1", "bytes_per_s"), 0) + " B/s", "",
         "<= 200 B/s", Verdict(r.Value("PageBytes/1", "bytes_per_s"), 200.0)});
  // What a new page takes from its first view, counted apart from the bytes per second above.
  t.Add({"  a page that joins (every list and field once)",
         Fixed(r.Value("PageBytes/0", "join_bytes"), 0) + " bytes", "", "", ""});
  // The same counts IdleTick is registered with; another number would find no run.
  for (const int markers : {2000, 20000}) {
    const std::string run = "IdleTick/" + std::to_string(markers);
    t.Add({"Tick with nothing to send, no project change, " + std::to_string(markers) + " markers",
           Fixed(r.Value(run, "tick_us_median"), 1) + " us (" + Fixed(r.Value(run, "tick_us_p99"), 1) + ")",
           "", "<= 20 us", Verdict(r.Value(run, "tick_us_median"), 20.0)});
  }
  t.Add({"Count-in file, 8 beats at 40 BPM, median (p99)",
         Fixed(r.Value("CountInFile", "ms_median"), 2) + " ms (" +
             Fixed(r.Value("CountInFile", "ms_p99"), 2) + ")",
         "", "", ""});

  // The stage described below is the default one, not read from the runs; IdleTick sets its own
  // marker count.
  const StageSize stage{};
  std::printf(
      "Gigbolt benchmarks: %d cores, %.0f MHz, native build, load average %s at the start.\n"
      "Stage: %d regions, %d markers inside them, %d tracks in folders, a %d-entry setlist, the show\n"
      "LIVE and playing, %d phones connected (the remote rows: as given), no window. The timer ticks 30 "
      "times\n"
      "a second of the module's clock; playback alone has a state line built at most every 50 ms, so on "
      "every\n"
      "other tick, and a command's line is built in the tick that performs it.\n\n",
      r.cores, r.mhz, LoadAverage().c_str(), stage.regions, stage.markers, stage.tracks, stage.setlistEntries,
      kStagePhones);
  t.Print();
  // Errors follow the table and explain the n/a cells of failed runs.
  for (const std::string& error : r.errors) std::printf("\nFAILED %s\n", error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Benchmarks run in the order they are registered, so these four calls must keep theirs. A
  // filter on the command line leaves runs out, and their cells read n/a.
  RegisterRemoteBenchmarks();
  RegisterStageBenchmarks();
  RegisterCountInBenchmark();
  RegisterPageBenchmarks();
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The shared stage can still be loaded after the last benchmark, so it is unloaded here.
  DropStage();
  PrintTable(reporter);
  benchmark::Shutdown();
  // A failed run gives exit code 1; a missed goal, shown as NO, does not change it.
  return reporter.errors.empty() ? 0 : 1;
}
