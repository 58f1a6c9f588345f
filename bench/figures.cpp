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
  f.median = rank(0.5);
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
