// The benchmark program: Google Benchmark runs each measurement, then one table shows every figure
// beside its goal. Run it through scripts/bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/broadcast_cpu.h"
#include "bench/loopback_phones.h"
#include "bench/stage_show.h"
#include "bench/state_json.h"
#include "host/host_api.h"
#include "practise/count_in_click.h"
#include "remote/server.h"
#include "remote/state_message.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kTickMs = 33;         // the host's timer, about 30 times a second
constexpr long kTickPeriodUs = 1000000 / 30;  // the same on the system clock
constexpr int kStagePhones = 8;
constexpr int kLatencyProbes = 200;

double Seconds(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

struct Figures {
  double median = 0.0;
  double p99 = 0.0;
  double mean = 0.0;
};

// Nearest-rank percentiles.
Figures Summarise(std::vector<double> samples) {
  Figures f;
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  const auto rank = [&](double p) {
    const std::size_t r = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
    return samples[std::min(samples.size(), std::max<std::size_t>(r, 1)) - 1];
  };
  f.median = rank(0.5);
  f.p99 = rank(0.99);
  double sum = 0.0;
  for (const double s : samples) sum += s;
  f.mean = sum / static_cast<double>(samples.size());
  return f;
}

void Publish(benchmark::State& state, const char* prefix, const Figures& f) {
  state.counters[std::string(prefix) + "median"] = f.median;
  state.counters[std::string(prefix) + "p99"] = f.p99;
  state.counters[std::string(prefix) + "mean"] = f.mean;
}

// --- The stage on the test clock: tick, bare pass, state line ------------------------------------

platform::ManualClock g_stageClock;
std::unique_ptr<StageShow> g_stage;
std::unique_ptr<LoopbackPhones> g_stagePhones;

bool StageReady(benchmark::State& state) {
  if (!g_stage) {
    g_stage = std::make_unique<StageShow>(StageSize{}, &g_stageClock);
    g_stagePhones =
        std::make_unique<LoopbackPhones>(g_stage->ServerPort(), kStagePhones, LoopbackPhones::Probe::None);
    // The server takes the phones in on its own thread.
    for (int i = 0; i < 200 && TheRemoteServer()->ClientCount() < kStagePhones; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!g_stage->Running() || !g_stagePhones->Connected() ||
      TheRemoteServer()->ClientCount() != kStagePhones) {
    state.SkipWithError("the stage show is not running with its phones connected");
    return false;
  }
  return true;
}

void DropStage() {
  g_stagePhones.reset();
  g_stage.reset();
}

// Every stage measurement runs its iterations 2 ms apart, the same for all, so that the tick and
// the figures it is compared with meet the processor in the same condition. The module sees 33 ms
// pass per tick; the phones read every line as it comes and a run takes seconds, not minutes.
template <typename Step>
std::vector<double> PacedMicroseconds(benchmark::State& state, Step step) {
  std::vector<double> us;
  Clock::time_point next = Clock::now();
  for (auto _ : state) {
    next += std::chrono::milliseconds(2);
    std::this_thread::sleep_until(next);
    const double seconds = step();
    state.SetIterationTime(seconds);
    us.push_back(seconds * 1e6);
  }
  return us;
}

template <typename Work>
double Timed(Work work) {
  const Clock::time_point start = Clock::now();
  work();
  return Seconds(start, Clock::now());
}

void TickAtScale(benchmark::State& state) {
  if (!StageReady(state)) return;
  standin::FakeHost& host = g_stage->Host();
  const std::vector<double> us = PacedMicroseconds(state, [&] {
    g_stageClock.AdvanceMs(kTickMs);
    return Timed([&] { host.FireTimer(); });
  });
  if (!g_stage->Running()) state.SkipWithError("the show stopped during the run");
  Publish(state, "us_", Summarise(us));
}

// The least a tick that sees the project fresh must spend: count, then every entry with its name.
std::size_t BareMarkerPass() {
  int markers = 0;
  int regions = 0;
  g_host.CountProjectMarkers(nullptr, &markers, &regions);
  std::size_t nameBytes = 0;
  for (int i = 0; i < markers + regions; ++i) {
    bool isRegion = false;
    double position = 0.0;
    double end = 0.0;
    const char* name = nullptr;
    int number = 0;
    int color = 0;
    if (g_host.EnumProjectMarkers3(nullptr, i, &isRegion, &position, &end, &name, &number, &color) != 0 &&
        name != nullptr)
      nameBytes += std::strlen(name);
  }
  return nameBytes;
}

void BarePass(benchmark::State& state) {
  if (!StageReady(state)) return;
  const std::vector<double> us =
      PacedMicroseconds(state, [] { return Timed([] { benchmark::DoNotOptimize(BareMarkerPass()); }); });
  Publish(state, "us_", Summarise(us));
  state.counters["entries"] = g_stage->MarkerAndRegionCount();
}

template <typename Build>
void TimeBuild(benchmark::State& state, Build build) {
  if (!StageReady(state)) return;
  std::size_t bytes = 0;
  const std::vector<double> us = PacedMicroseconds(state, [&] {
    std::string text;
    const double seconds = Timed([&] { text = build(); });
    bytes = text.size();
    return seconds;
  });
  Publish(state, "us_", Summarise(us));
  state.counters["bytes"] = static_cast<double>(bytes);
}

void StateLine(benchmark::State& state) {
  TimeBuild(state, [] { return BuildStateMessage(); });
  if (g_stage && !SameStateObject(BuildStateMessage()))
    state.SkipWithError("the state line and the library's object differ");
}

void StateLineJsonLibrary(benchmark::State& state) {
  TimeBuild(state, [] { return SerialiseStateObject(); });
}

// --- Remote latency and fan-out, on the system clock ---------------------------------------------

void FireHostTimer(void* host) { static_cast<standin::FakeHost*>(host)->FireTimer(); }

void RemoteLatency(benchmark::State& state) {
  DropStage();
  const int phones = static_cast<int>(state.range(0));
  StageShow stage(StageSize{}, nullptr);
  LoopbackPhones loopback(stage.ServerPort(), phones, LoopbackPhones::Probe::PhoneZero);
  for (int i = 0; i < 400 && TheRemoteServer()->ClientCount() < static_cast<unsigned>(phones); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!stage.Running() || !loopback.Connected() ||
      TheRemoteServer()->ClientCount() != static_cast<unsigned>(phones)) {
    state.SkipWithError("the show is not running with its phones connected");
    return;
  }
  std::vector<double> ms;
  double cpuMsPerSecond = 0.0;
  bool stillRunning = false;
  std::mt19937 random(12345);
  // A line is built at most every 50 ms, so with 30 ticks a second every other tick builds one. The
  // pause before each command spans two ticks, so commands meet every phase of that cycle alike, as
  // a phone's do.
  std::uniform_int_distribution<int> pauseUs(0, static_cast<int>(2 * kTickPeriodUs));
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    {
      PeriodicTimer timer(&FireHostTimer, &stage.Host(), kTickPeriodUs);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the phones have their first state
      ResetBroadcastCpu();
      const Clock::time_point measured = Clock::now();
      for (int probe = 0; probe < kLatencyProbes; ++probe) {
        // The option flips with every probe, so only a line built after the command can show it.
        const bool enable = probe % 2 == 1;
        const std::string value = enable ? "true" : "false";
        const double latency =
            loopback.TimeCommand("{\"cmd\":\"OPTIONS_TIME_SIG_BPM\",\"enabled\":" + value + "}",
                                 "\"showTimeSignatureAndBpm\":" + value + ",", 2000);
        if (latency < 0.0) break;
        ms.push_back(latency);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
      }
      const double seconds = Seconds(measured, Clock::now());
      cpuMsPerSecond = static_cast<double>(BroadcastCpuNs()) / 1e6 / seconds;
    }
    stillRunning = stage.Running();
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
  if (ms.size() != static_cast<std::size_t>(kLatencyProbes)) {
    state.SkipWithError("a command got no state line reflecting it within 2 s");
    return;
  }
  if (!stillRunning) state.SkipWithError("the show stopped during the run");
  Publish(state, "ms_", Summarise(ms));
  state.counters["broadcast_cpu_ms_per_s"] = cpuMsPerSecond;
}

// --- Count-in synthesis -----------------------------------------------------------------------------

void CountInFile(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool written = WriteClickWav(40.0, 8);
    const Clock::time_point end = Clock::now();
    ReleaseCountIn();
    if (!written) {
      state.SkipWithError("the click file could not be written");
      return;
    }
    state.SetIterationTime(Seconds(start, end));
    ms.push_back(Seconds(start, end) * 1e3);
  }
  Publish(state, "ms_", Summarise(ms));
}

BENCHMARK(TickAtScale)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePass)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StateLine)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StateLineJsonLibrary)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RemoteLatency)
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CountInFile)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// --- The table ----------------------------------------------------------------------------------------

// Keeps every run's counters by name and prints nothing itself: the program prints one table.
class CollectingReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    cores = context.cpu_info.num_cpus;
    mhz = context.cpu_info.cycles_per_second / 1e6;
    return true;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.error_occurred) {
        errors.push_back(name + ": " + run.error_message);
        continue;
      }
      for (const auto& counter : run.counters) values[name][counter.first] = counter.second.value;
    }
  }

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

struct Row {
  std::string what;
  std::string figure;
  std::string goal;
  std::string met;
};

std::string Verdict(double value, double limit) {
  if (std::isnan(value)) return "n/a";
  return value <= limit ? "yes" : "NO";
}

void PrintTable(const CollectingReporter& r) {
  const double tickMedian = r.Value("TickAtScale", "us_median");
  const double tickP99 = r.Value("TickAtScale", "us_p99");
  const double pass = r.Value("BarePass", "us_median");
  const double line = r.Value("StateLine", "us_median");
  const double library = r.Value("StateLineJsonLibrary", "us_median");
  const double tickMs = 1000.0 / 30.0;
  std::vector<Row> rows;
  rows.push_back({"Tick at scale, median (p99)", Fixed(tickMedian, 1) + " us (" + Fixed(tickP99, 1) + " us)",
                  "< 250 us", Verdict(tickMedian, 250.0)});
  rows.push_back({"Tick at scale, mean", Fixed(r.Value("TickAtScale", "us_mean"), 1) + " us", "", ""});
  rows.push_back({"One bare pass over " + Fixed(r.Value("BarePass", "entries"), 0) + " markers and regions",
                  Fixed(pass, 1) + " us", "", ""});
  rows.push_back({"Tick / one pass, median (p99)",
                  Fixed(tickMedian / pass, 2) + " (" + Fixed(tickP99 / pass, 2) + ")", "<= 4",
                  Verdict(tickMedian / pass, 4.0)});
  rows.push_back({"State line, built by the module", Fixed(line, 1) + " us", "", ""});
  rows.push_back({"Same object with nlohmann/json, built + dumped", Fixed(library, 1) + " us", "", ""});
  rows.push_back({"State line / library", Fixed(line / library, 2), "<= 0.5", Verdict(line / library, 0.5)});
  rows.push_back({"State line size", Fixed(r.Value("StateLine", "bytes"), 0) + " bytes", "", ""});
  for (const int phones : {1, 16, 64}) {
    const std::string run = "RemoteLatency/" + std::to_string(phones);
    const double p50 = r.Value(run, "ms_median");
    const double p99 = r.Value(run, "ms_p99");
    const bool goal = phones == 64;
    rows.push_back(
        {"Command to state, " + std::to_string(phones) + (phones == 1 ? " phone" : " phones") + ", p50 / p99",
         Fixed(p50, 1) + " / " + Fixed(p99, 1) + " ms",
         goal ? "<= " + Fixed(tickMs + 10.0, 1) + " / " + Fixed(tickMs + 50.0, 1) + " ms" : "",
         goal ? (Verdict(p50, tickMs + 10.0) == "yes" && Verdict(p99, tickMs + 50.0) == "yes" ? "yes" : "NO")
              : ""});
  }
  rows.push_back({"UI-thread CPU in broadcasting, 64 phones",
                  Fixed(r.Value("RemoteLatency/64", "broadcast_cpu_ms_per_s"), 2) + " ms per s", "", ""});
  rows.push_back({"Count-in file, 8 beats at 40 BPM, median",
                  Fixed(r.Value("CountInFile", "ms_median"), 2) + " ms", "", ""});

  std::size_t w[4] = {7, 6, 4, 3};
  for (const Row& row : rows) {
    w[0] = std::max(w[0], row.what.size());
    w[1] = std::max(w[1], row.figure.size());
    w[2] = std::max(w[2], row.goal.size());
    w[3] = std::max(w[3], row.met.size());
  }
  std::printf(
      "Gigbolt benchmarks: %d cores at %.0f MHz, native build; stage: 200 regions, 2000 markers,\n"
      "128 tracks in folders, 150-entry setlist, show LIVE and playing, no window\n\n",
      r.cores, r.mhz);
  const auto print = [&](const std::string& a, const std::string& b, const std::string& c,
                         const std::string& d) {
    std::printf("| %-*s | %-*s | %-*s | %-*s |\n", static_cast<int>(w[0]), a.c_str(), static_cast<int>(w[1]),
                b.c_str(), static_cast<int>(w[2]), c.c_str(), static_cast<int>(w[3]), d.c_str());
  };
  print("Measure", "Figure", "Goal", "Met");
  print(std::string(w[0], '-'), std::string(w[1], '-'), std::string(w[2], '-'), std::string(w[3], '-'));
  for (const Row& row : rows) print(row.what, row.figure, row.goal, row.met);
  for (const std::string& error : r.errors) std::printf("\nFAILED %s\n", error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  DropStage();
  PrintTable(reporter);
  benchmark::Shutdown();
  return reporter.errors.empty() ? 0 : 1;
}
