// Count-in synthesis: the longest click file, 8 beats at 40 BPM, written to the temporary folder.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "practise/count_in_click.h"

namespace {

void CountInFile(benchmark::State& state) {
  std::vector<double> ms;
  CountInClick click;
  for (auto _ : state) {
    bool written = false;
    const double seconds = TimedSeconds([&] { written = WriteClickWav(click, 40.0, 8); });
    ReleaseCountIn(click);  // deletes the file again
    if (!written) {
      state.SkipWithError("the click file could not be written");
      return;
    }
    state.SetIterationTime(seconds);
    ms.push_back(seconds * 1e3);
  }
  Publish(state, "ms_", Summarise(ms));
}

}  // namespace

void RegisterCountInBenchmark() {
  benchmark::RegisterBenchmark("CountInFile", CountInFile)
      ->UseManualTime()
      ->Iterations(30)
      ->Unit(benchmark::kMillisecond);
}
