// The show at stage scale on the test clock: the tick, one bare pass over the project's markers and
// regions, and the state line beside the same object built with a JSON library.
//
// Each runs twice: back to back, as benchmarks usually run, and with its iterations 2 ms apart, which
// leaves the processor as colder work between ticks would (a host's user-interface thread does plenty).
// Within one spacing, the tick and the figures it is compared with meet the processor alike.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "bench/loopback_phones.h"
#include "bench/stage_show.h"
#include "bench/state_json.h"
#include "host/host_api.h"
#include "project/markers.h"
#include "remote/server.h"
#include "remote/state_message.h"

namespace {

constexpr std::uint64_t kTickMs = 33;  // the host's timer, about 30 times a second
constexpr int kStagePhones = 8;
constexpr int kWarmUpTicks = 60;

platform::ManualClock g_stageClock;
std::unique_ptr<StageShow> g_stage;
std::unique_ptr<LoopbackPhones> g_stagePhones;
int g_linesBuilt = 0;

// The module's own state line, counted, so that each tick is known to have built one or not.
std::string CountedStateLine() {
  ++g_linesBuilt;
  return BuildStateMessage();
}

bool StageReady(benchmark::State& state) {
  if (!g_stage) {
    g_stageClock.tickMs = static_cast<std::uint64_t>(platform::MonotonicNs() / 1000000) + 3600 * 1000;
    g_stage = std::make_unique<StageShow>(StageSize{}, &g_stageClock);
    g_stagePhones =
        std::make_unique<LoopbackPhones>(g_stage->ServerPort(), kStagePhones, LoopbackPhones::Probe::None);
    // The server takes the phones in on its own thread.
    for (int i = 0; i < 400 && TheRemoteServer()->ClientCount() < kStagePhones; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TheRemoteServer()->SetStateProvider(CountedStateLine);
    for (int i = 0; i < kWarmUpTicks; ++i) {
      g_stageClock.AdvanceMs(kTickMs);
      g_stage->Host().FireTimer();
    }
  }
  if (!g_stage->Running() || !g_stagePhones->Connected() ||
      TheRemoteServer()->ClientCount() != kStagePhones) {
    state.SkipWithError("the stage show is not running with its phones connected");
    return false;
  }
  return true;
}

// Runs `step` (which times its own part, in seconds) once per iteration, `spacingUs` apart.
template <typename Step>
std::vector<double> Microseconds(benchmark::State& state, Step step) {
  const auto spacing = std::chrono::microseconds(state.range(0));
  std::vector<double> us;
  BenchClock::time_point next = BenchClock::now();
  for (auto _ : state) {
    if (spacing.count() > 0) {
      next += spacing;
      std::this_thread::sleep_until(next);
    }
    const double seconds = step();
    state.SetIterationTime(seconds);
    us.push_back(seconds * 1e6);
  }
  return us;
}

void TickAtScale(benchmark::State& state) {
  if (!StageReady(state)) return;
  standin::FakeHost& host = g_stage->Host();
  std::vector<double> building;
  std::vector<double> other;
  const std::vector<double> all = Microseconds(state, [&] {
    g_stageClock.AdvanceMs(kTickMs);
    const int linesBefore = g_linesBuilt;
    const double seconds = TimedSeconds([&] { host.FireTimer(); });
    (g_linesBuilt != linesBefore ? building : other).push_back(seconds * 1e6);
    return seconds;
  });
  if (!g_stage->Running()) state.SkipWithError("the show stopped during the run");
  Publish(state, "us_", Summarise(all));
  Publish(state, "building_us_", Summarise(building));
  Publish(state, "other_us_", Summarise(other));
  state.counters["building_share"] = static_cast<double>(building.size()) / static_cast<double>(all.size());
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
      Microseconds(state, [] { return TimedSeconds([] { benchmark::DoNotOptimize(BareMarkerPass()); }); });
  Publish(state, "us_", Summarise(us));
  state.counters["entries"] = g_stage->MarkerAndRegionCount();
}

// Both lines are built from one fresh reading of the project each, as every line must be.
template <typename Build>
void TimeLine(benchmark::State& state, Build build) {
  if (!StageReady(state)) return;
  std::size_t bytes = 0;
  const std::vector<double> us = Microseconds(state, [&] {
    std::string text;
    const double seconds = TimedSeconds([&] {
      ScopedProjectView reading;
      text = build();
    });
    bytes = text.size();
    return seconds;
  });
  Publish(state, "us_", Summarise(us));
  state.counters["bytes"] = static_cast<double>(bytes);
}

void StateLine(benchmark::State& state) {
  TimeLine(state, BuildStateMessage);
  if (g_stage && !SameStateObject(BuildStateMessage()))
    state.SkipWithError("the state line and the library's object differ");
}

void StateLineJsonLibrary(benchmark::State& state) { TimeLine(state, SerialiseStateObject); }

}  // namespace

void DropStage() {
  g_stagePhones.reset();
  g_stage.reset();
}

void RegisterStageBenchmarks() {
  const auto stage = [](const char* name, void (*run)(benchmark::State&), int iterations) {
    benchmark::RegisterBenchmark(name, run)
        ->Arg(0)
        ->Arg(2000)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMicrosecond);
  };
  stage("TickAtScale", TickAtScale, 4000);
  stage("BarePass", BarePass, 2000);
  stage("StateLine", StateLine, 2000);
  stage("StateLineJsonLibrary", StateLineJsonLibrary, 2000);
}
