#include "bench/figures.h"

#include <time.h>

#include <algorithm>
#include <cmath>

std::int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

Figures Summarise(std::vector<double> samples) {
  Figures f;
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  const auto rank = [&](double p) {
    const auto r = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
    return samples[std::min(samples.size(), std::max<std::size_t>(r, 1)) - 1];
  };
  // The usual median: of an even count, the mean of the two middle samples. (Half of all ticks build
  // the state line, so the middle of the ticks lies between the two kinds.)
  const std::size_t middle = samples.size() / 2;
  f.median = samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
  f.p99 = rank(0.99);
  double sum = 0.0;
  for (const double s : samples) sum += s;
  f.mean = sum / static_cast<double>(samples.size());
  return f;
}

void Publish(benchmark::State& state, const std::string& prefix, const Figures& figures) {
  state.counters[prefix + "median"] = figures.median;
  state.counters[prefix + "p99"] = figures.p99;
  state.counters[prefix + "mean"] = figures.mean;
}
