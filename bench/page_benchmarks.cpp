// The phone page's own protocol at stage scale, on a test clock of its own: the bytes one page is
// sent per second while the lists stay the same (the show playing, and stopped in a LIVE show), what
// a page that joins is sent, and the tick that has nothing to send (no phone, no page, no change of
// the project) at stage scale and at 20 000 markers. A page is sent what the module's view says it
// is owed, as the page server does, at each view the module builds; each message counts with the
// WebSocket frame around it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "bench/stage_show.h"
#include "remote/page_server.h"
#include "remote/page_view.h"
#include "remote/server.h"
#include "remote/state_message.h"

namespace {

constexpr std::uint64_t kTickMs = 33;
// Views are built this often while only pages listen.
constexpr std::uint64_t kBuildMs = RemoteServer::kPageBuildIntervalNs / 1000000;
constexpr int kMeasuredSeconds = 60;

// After the stage benchmarks' clock, which runs an hour ahead of the system's.
platform::ManualClock& PageClock() {
  static platform::ManualClock clock = [] {
    platform::ManualClock c;
    c.tickMs = static_cast<std::uint64_t>(platform::MonotonicNs() / 1000000) + 5 * 3600 * 1000;
    return c;
  }();
  return clock;
}

// A message of `size` bytes inside its frame from the server (unmasked).
std::size_t Framed(std::size_t size) { return size + (size < 126 ? 2 : size < 65536 ? 4 : 10); }

// One page's feed, sent what it is owed by the view of now; the bytes it took.
struct Page {
  PageFeed feed;
  std::int64_t lastSentNs = 0;

  std::size_t Take(const PageView& view) {
    std::size_t bytes = 0;
    const std::int64_t now = platform::MonotonicNs();
    while (SharedLine message = feed.Next(view, bytes == 0 && now - lastSentNs >= PageServer::kBeatNs)) {
      bytes += Framed(message->size() - 1);  // sent without its line end
      lastSentNs = now;
    }
    return bytes;
  }
};

// range(0): 0 playing, 1 stopped in the LIVE show.
void PageBytes(benchmark::State& state) {
  DropStage();
  platform::ManualClock& clock = PageClock();
  StageShow stage(StageSize{}, &clock);
  if (!stage.Running()) {
    state.SkipWithError("the stage show is not running");
    return;
  }
  const bool stopped = state.range(0) == 1;
  if (stopped) {
    StageRemote().HandleCommand(R"({"cmd":"LIVE_STOP"})");
    for (int i = 0; i < 10; ++i) {
      clock.AdvanceMs(kTickMs);
      stage.Host().FireTimer();
    }
  }
  Page page;
  double perSecond = 0.0;
  std::size_t joined = 0;
  for (auto _ : state) {
    joined = page.Take(*StageRemote().GatherPageView());
    std::size_t bytes = 0;
    std::uint64_t sinceBuild = 0;
    for (std::uint64_t ms = 0; ms < kMeasuredSeconds * 1000u; ms += kTickMs) {
      clock.AdvanceMs(kTickMs);
      stage.Host().FireTimer();
      sinceBuild += kTickMs;
      if (sinceBuild < kBuildMs) continue;
      sinceBuild = 0;
      bytes += page.Take(*StageRemote().GatherPageView());
    }
    perSecond = static_cast<double>(bytes) / kMeasuredSeconds;
    state.SetIterationTime(1.0);
  }
  const bool playing = stage.Running();
  if (playing == stopped)
    state.SkipWithError(stopped ? "the show played on" : "the show stopped during the run");
  state.counters["bytes_per_s"] = perSecond;
  state.counters["join_bytes"] = static_cast<double>(joined);
}

// range(0): markers in the project. Nobody connected, the project unchanged, the show playing.
void IdleTick(benchmark::State& state) {
  DropStage();
  platform::ManualClock& clock = PageClock();
  StageSize size;
  size.markers = static_cast<int>(state.range(0));
  StageShow stage(size, &clock);
  if (!stage.Running()) {
    state.SkipWithError("the stage show is not running");
    return;
  }
  for (int i = 0; i < 60; ++i) {
    clock.AdvanceMs(kTickMs);
    stage.Host().FireTimer();
  }
  std::vector<double> ticks;
  for (auto _ : state) {
    clock.AdvanceMs(kTickMs);
    const double tick = ThreadCpuSeconds([&] { stage.Host().FireTimer(); });
    state.SetIterationTime(tick);
    ticks.push_back(tick * 1e6);
  }
  if (!stage.Running()) state.SkipWithError("the show stopped during the run");
  Publish(state, "tick_us_", Summarise(ticks));
}

}  // namespace

void RegisterPageBenchmarks() {
  benchmark::RegisterBenchmark("PageBytes", PageBytes)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1);
  benchmark::RegisterBenchmark("IdleTick", IdleTick)
      ->Arg(2000)
      ->Arg(20000)
      ->UseManualTime()
      ->Iterations(3000)
      ->Unit(benchmark::kMicrosecond);
}
