// Remote latency and fan-out over loopback, the module's timer at 30 Hz on the system clock: from a
// phone's command to the first state line it receives that reflects it, over the TCP protocol and over
// the phone page's WebSocket, and the user-interface thread's CPU time spent broadcasting.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/broadcast_cpu.h"
#include "bench/figures.h"
#include "bench/loopback_pages.h"
#include "bench/loopback_phones.h"
#include "bench/stage_show.h"
#include "remote/server.h"

namespace {

constexpr long kTickPeriodUs = 1000000 / 30;
constexpr int kProbes = 200;
constexpr int kAnswerTimeoutMs = 2000;

void FireHostTimer(void* host) { static_cast<standin::FakeHost*>(host)->FireTimer(); }

template <typename Clients>
bool AllConnected(const StageShow& stage, const Clients& phones) {
  const unsigned wanted = static_cast<unsigned>(phones.Count());
  WaitForClients(wanted);
  return stage.Running() && phones.Connected() && StageRemote().Server().ClientCount() == wanted;
}

// TCP phones or pages alike: the first of them sends the commands.
template <typename Clients>
void MeasureCommandToState(benchmark::State& state, StageShow& stage, Clients& phones) {
  if (!AllConnected(stage, phones)) {
    state.SkipWithError("the show is not running with its phones connected");
    return;
  }
  std::vector<double> ms;
  double cpuMsPerSecond = 0.0;
  double quietCpuMsPerSecond = 0.0;
  bool stillRunning = false;
  std::mt19937 random(12345);
  // Playback alone has a line built on every other tick (at most every 50 ms), a command's line in
  // the tick that performs it. The pause before each command spans two ticks, so commands meet every
  // phase of that cycle alike, as a phone's do.
  std::uniform_int_distribution<int> pauseUs(0, static_cast<int>(2 * kTickPeriodUs));
  for (auto _ : state) {
    const BenchClock::time_point start = BenchClock::now();
    {
      PeriodicTimer timer(&FireHostTimer, &stage.Host(), kTickPeriodUs);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every phone has had its first state
      ResetBroadcastCpu();
      const BenchClock::time_point measured = BenchClock::now();
      for (int probe = 0; probe < kProbes; ++probe) {
        // The option flips with every probe, so only a line built after the command can show it.
        const std::string value = probe % 2 == 1 ? "true" : "false";
        const double latency =
            phones.TimeCommand("{\"cmd\":\"OPTIONS_TIME_SIG_BPM\",\"enabled\":" + value + "}",
                               "\"showTimeSignatureAndBpm\":" + value, kAnswerTimeoutMs);
        if (latency < 0.0) break;
        ms.push_back(latency);
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
      }
      cpuMsPerSecond =
          static_cast<double>(BroadcastCpuNs()) / 1e6 / SecondsBetween(measured, BenchClock::now());
      // Then the show alone, no command: what the phones cost while nothing but the clocks change.
      ResetBroadcastCpu();
      const BenchClock::time_point quiet = BenchClock::now();
      std::this_thread::sleep_for(std::chrono::seconds(3));
      quietCpuMsPerSecond =
          static_cast<double>(BroadcastCpuNs()) / 1e6 / SecondsBetween(quiet, BenchClock::now());
    }
    stillRunning = stage.Running();
    state.SetIterationTime(SecondsBetween(start, BenchClock::now()));
  }
  if (ms.size() != static_cast<std::size_t>(kProbes)) {
    state.SkipWithError("a command got no state line reflecting it within 2 s");
    return;
  }
  if (!stillRunning) state.SkipWithError("the show stopped during the run");
  Publish(state, "ms_", Summarise(ms));
  state.counters["broadcast_cpu_ms_per_s"] = cpuMsPerSecond;
  state.counters["quiet_cpu_ms_per_s"] = quietCpuMsPerSecond;
}

void RemoteLatency(benchmark::State& state) {
  DropStage();
  StageShow stage(StageSize{}, nullptr);
  LoopbackPhones phones(stage.ServerPort(), static_cast<int>(state.range(0)),
                        LoopbackPhones::Probe::PhoneZero);
  MeasureCommandToState(state, stage, phones);
}

void PageLatency(benchmark::State& state) {
  DropStage();
  StageShow stage(StageSize{}, nullptr);
  LoopbackPages pages(stage.PagePort(), static_cast<int>(state.range(0)));
  MeasureCommandToState(state, stage, pages);
}

}  // namespace

void RegisterRemoteBenchmarks() {
  benchmark::RegisterBenchmark("RemoteLatency", RemoteLatency)
      ->Arg(1)
      ->Arg(16)
      ->Arg(64)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PageLatency", PageLatency)
      ->Arg(64)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}
