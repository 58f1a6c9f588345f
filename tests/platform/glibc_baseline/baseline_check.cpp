// Runs what the Linux binaries take from the C library through the calls that are redirected to
// older versions or replaced (cmake/glibc_baseline): constructors of a program, threads, once-only
// calls, thread-local values, reader-writer locks, exceptions inside and across a shared library,
// the random device, and the two maths functions. Prints one line per failed check and exits 1 on
// any.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

int CatchInsideLibrary(int value);
void ThrowOutOfLibrary(int value);

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::printf("FAILED: %s\n", what);
  ++failures;
}

// Counted by a constructor before main: the program's start-up ran the constructors, once.
int constructions = 0;
struct Constructed {
  Constructed() : value(42) { ++constructions; }
  int value;
};
Constructed constructed;

std::atomic<int> destroyedLocals{0};
struct CountsDestruction {
  int value = 7;
  ~CountsDestruction() { destroyedLocals.fetch_add(1); }
};
thread_local CountsDestruction perThread;

}  // namespace

int main() {
  Check(constructed.value == 42 && constructions == 1, "a global's constructor ran once before main");

  std::once_flag once;
  std::atomic<int> onceCalls{0};
  std::shared_mutex lock;
  int shared = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      std::call_once(once, [&] { onceCalls.fetch_add(1); });
      perThread.value += i;
      {
        std::unique_lock<std::shared_mutex> writing(lock);
        shared += perThread.value;
      }
      std::shared_lock<std::shared_mutex> reading(lock);
      (void)shared;
    });
  }
  for (std::thread& thread : threads) thread.join();
  Check(onceCalls.load() == 1, "call_once called its function once");
  Check(shared == 4 * 7 + 0 + 1 + 2 + 3, "each thread had its own thread-local value");
  Check(destroyedLocals.load() == 4, "each thread's thread-local value was destroyed at its end");
  std::thread detached([] {});
  detached.detach();

  bool caught = false;
  try {
    throw std::runtime_error("in the program");
  } catch (const std::runtime_error& error) {
    caught = std::string(error.what()) == "in the program";
  }
  Check(caught, "an exception thrown and caught in the program");
  Check(CatchInsideLibrary(5) == 8, "an exception thrown and caught inside the shared library");
  caught = false;
  try {
    ThrowOutOfLibrary(3);
  } catch (const std::out_of_range& error) {
    caught = std::string(error.what()) == "out 3";
  }
  Check(caught, "an exception thrown in the shared library and caught in the program");

  std::set<unsigned> draws;
  try {
    std::random_device device("arc4random");
    for (int i = 0; i < 8; ++i) draws.insert(device());
  } catch (const std::exception&) {
  }
  Check(draws.size() > 1, "the random device gives different numbers");

  volatile double three = 3.0, four = 4.0, one = 1.0;
  Check(std::hypot(three, four) == 5.0, "hypot(3, 4) is 5");
  Check(std::fabs(std::exp(one) - 2.718281828459045) < 1e-15, "exp(1) is e");

  if (failures == 0) std::printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
