// Samples of one measurement and what the table shows of them.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double SecondsBetween(BenchClock::time_point start, BenchClock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

template <typename Work>
double TimedSeconds(Work work) {
  const BenchClock::time_point start = BenchClock::now();
  work();
  return SecondsBetween(start, BenchClock::now());
}

// CPU time of the calling thread (user and system), in nanoseconds. Unlike the time on the wall it
// leaves out the moments the system gives the processor to other programs.
std::int64_t ThreadCpuNs();

template <typename Work>
double ThreadCpuSeconds(Work work) {
  const std::int64_t start = ThreadCpuNs();
  work();
  return static_cast<double>(ThreadCpuNs() - start) / 1e9;
}

struct Figures {
  double median = 0.0;
  double p99 = 0.0;
  double mean = 0.0;
};

// The median, the nearest-rank 99th percentile and the mean.
Figures Summarise(std::vector<double> samples);

// Stores the figures as the run's counters `prefix`median, `prefix`p99 and `prefix`mean.
void Publish(benchmark::State& state, const std::string& prefix, const Figures& figures);
