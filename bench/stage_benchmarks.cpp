// The show at stage scale on the test clock: the tick beside one bare pass over the project's markers
// and regions, and the state line beside the same object built with a JSON library.
//
// Each runs twice: back to back, as benchmarks usually run, and with every measured step 2 ms after
// the last, which leaves the processor as colder, as the host's own work between ticks would. Times
// are the thread's CPU time: what the module takes from the host's thread, whatever else the machine
// runs meanwhile.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app_state.h"
#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "bench/loopback_phones.h"
#include "bench/stage_show.h"
#include "bench/state_json.h"
#include "host/host_api.h"
#include "module/module_state.h"
#include "project/markers.h"
#include "remote/server.h"
#include "remote/state_message.h"

namespace {

constexpr std::uint64_t kTickMs = 33;  // the host's timer, about 30 times a second
constexpr int kWarmUpTicks = 60;

platform::ManualClock g_stageClock;
std::unique_ptr<StageShow> g_stage;
std::unique_ptr<LoopbackPhones> g_stagePhones;
int g_linesBuilt = 0;

// The module's own state line, counted, so that each tick is known to have built one or not.
std::string CountedStateLine() {
  ++g_linesBuilt;
  return StageRemote().BuildStateMessage();
}

bool StageReady(benchmark::State& state) {
  if (!g_stage) {
    g_stageClock.tickMs = static_cast<std::uint64_t>(platform::MonotonicNs() / 1000000) + 3600 * 1000;
    g_stage = std::make_unique<StageShow>(StageSize{}, &g_stageClock);
    g_stagePhones =
        std::make_unique<LoopbackPhones>(g_stage->ServerPort(), kStagePhones, LoopbackPhones::Probe::None);
    WaitForClients(kStagePhones);
    StageRemote().Server().SetStateProvider(CountedStateLine);
    for (int i = 0; i < kWarmUpTicks; ++i) {
      g_stageClock.AdvanceMs(kTickMs);
      g_stage->Host().FireTimer();
    }
  }
  if (!g_stage->Running() || !g_stagePhones->Connected() ||
      StageRemote().Server().ClientCount() != kStagePhones) {
    state.SkipWithError("the stage show is not running with its phones connected");
    return false;
  }
  return true;
}

// Waits until `spacing` has passed since the last wait (no wait when it is zero).
class Spacer {
 public:
  explicit Spacer(std::int64_t spacingUs) : spacing_(spacingUs) {}
  void Wait() {
    if (spacing_.count() == 0) return;
    next_ += spacing_;
    std::this_thread::sleep_until(next_);
  }

 private:
  std::chrono::microseconds spacing_;
  BenchClock::time_point next_ = BenchClock::now();
};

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

// Each iteration: one tick, then one bare pass, so that both meet the machine in the same moment
// (other work on it comes and goes).
void TickAndPass(benchmark::State& state) {
  if (!StageReady(state)) return;
  standin::FakeHost& host = g_stage->Host();
  Spacer spacer(state.range(0));
  std::vector<double> ticks;
  std::vector<double> building;
  std::vector<double> other;
  std::vector<double> passes;
  for (auto _ : state) {
    spacer.Wait();
    g_stageClock.AdvanceMs(kTickMs);
    const int linesBefore = g_linesBuilt;
    const double tick = ThreadCpuSeconds([&] { host.FireTimer(); });
    spacer.Wait();
    const double pass = ThreadCpuSeconds([] { benchmark::DoNotOptimize(BareMarkerPass()); });
    state.SetIterationTime(tick);
    ticks.push_back(tick * 1e6);
    (g_linesBuilt != linesBefore ? building : other).push_back(tick * 1e6);
    passes.push_back(pass * 1e6);
  }
  if (!g_stage->Running()) state.SkipWithError("the show stopped during the run");
  Publish(state, "tick_us_", Summarise(ticks));
  Publish(state, "building_us_", Summarise(building));
  Publish(state, "other_us_", Summarise(other));
  Publish(state, "pass_us_", Summarise(passes));
  state.counters["building_share"] = static_cast<double>(building.size()) / static_cast<double>(ticks.size());
  state.counters["entries"] = g_stage->MarkerAndRegionCount();
}

// Each iteration builds the module's line and the library's object, by turns first, each from one
// fresh reading of the project, as every line must be.
void StateLines(benchmark::State& state) {
  if (!StageReady(state)) return;
  if (!SameStateObject(StageRemote().BuildStateMessage())) {
    state.SkipWithError("the state line and the library's object differ");
    return;
  }
  Spacer spacer(state.range(0));
  std::vector<double> lines;
  std::vector<double> library;
  std::size_t bytes = 0;
  bool lineFirst = true;
  const auto timeLine = [&] {
    spacer.Wait();
    std::string text;
    ForgetProjectReading(LoadedModule()->app.project.reading);
    lines.push_back(1e6 * ThreadCpuSeconds([&] {
                      const ScopedProjectView reading(LoadedModule()->app.project.reading);
                      text = StageRemote().BuildStateMessage();
                    }));
    bytes = text.size();
  };
  const auto timeLibrary = [&] {
    spacer.Wait();
    std::string text;
    ForgetProjectReading(LoadedModule()->app.project.reading);
    library.push_back(1e6 * ThreadCpuSeconds([&] {
                        const ScopedProjectView reading(LoadedModule()->app.project.reading);
                        text = SerialiseStateObject();
                      }));
    benchmark::DoNotOptimize(text.data());
  };
  for (auto _ : state) {
    if (lineFirst) {
      timeLine();
      timeLibrary();
    } else {
      timeLibrary();
      timeLine();
    }
    lineFirst = !lineFirst;
    state.SetIterationTime(lines.back() / 1e6);
  }
  Publish(state, "line_us_", Summarise(lines));
  Publish(state, "library_us_", Summarise(library));
  state.counters["bytes"] = static_cast<double>(bytes);
}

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
  stage("TickAndPass", TickAndPass, 4000);
  stage("StateLines", StateLines, 1500);
}
