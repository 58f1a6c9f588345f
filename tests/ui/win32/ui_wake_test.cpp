// The wake of the user-interface thread: each wake calls its own function, on the thread that started
// it, from that thread's message loop; wakes from other threads before it runs are one.
#include "platform/ui_wake.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

namespace {

// Lets the hidden windows handle what was posted to this thread, as the host's loop does.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

struct Performed {
  int count = 0;
  bool onStartingThread = true;
};

std::function<void()> Counting(Performed& performed) {
  const DWORD starting = GetCurrentThreadId();
  return [&performed, starting] {
    ++performed.count;
    if (GetCurrentThreadId() != starting) performed.onStartingThread = false;
  };
}

void WakeFromAnotherThread(platform::UiWake& wake, int times) {
  std::thread([&wake, times] {
    for (int i = 0; i < times; ++i) wake.Wake();
  }).join();
}

TEST(UiWake, TwoWakesEachCallTheirOwnFunctionAndOneStoppedLeavesTheOtherWorking) {
  Pump();
  Performed first;
  Performed second;
  platform::UiWake a;
  platform::UiWake b;
  ASSERT_TRUE(a.Start(Counting(first)));
  ASSERT_TRUE(b.Start(Counting(second)));

  WakeFromAnotherThread(a, 3);
  Pump();
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(second.count, 0);
  WakeFromAnotherThread(b, 1);
  Pump();
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(second.count, 1);

  a.Stop();
  WakeFromAnotherThread(a, 1);
  WakeFromAnotherThread(b, 1);
  Pump();
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(second.count, 2);

  // A wake started again while the other still runs.
  ASSERT_TRUE(a.Start(Counting(first)));
  a.Wake();
  Pump();
  EXPECT_EQ(first.count, 2);
  EXPECT_EQ(second.count, 2);
  EXPECT_TRUE(first.onStartingThread);
  EXPECT_TRUE(second.onStartingThread);
}

TEST(UiWake, AWakeWhileItsFunctionRunsIsNotLostAndAStoppedWakeStaysStopped) {
  Pump();
  platform::UiWake wake;
  int count = 0;
  ASSERT_TRUE(wake.Start([&wake, &count] {
    if (++count == 1) wake.Wake();
  }));
  wake.Wake();
  Pump();
  EXPECT_EQ(count, 2);

  // A wake posted but not yet handled when the wake stops is never handled, and does not hold up
  // the next start's wakes.
  wake.Wake();
  wake.Stop();
  Pump();
  EXPECT_EQ(count, 2);
  int again = 0;
  ASSERT_TRUE(wake.Start([&again] { ++again; }));
  wake.Wake();
  Pump();
  EXPECT_EQ(again, 1);
  EXPECT_EQ(count, 2);

  // A function that stops the wake it runs for.
  wake.Stop();
  int stopping = 0;
  ASSERT_TRUE(wake.Start([&wake, &stopping] {
    ++stopping;
    wake.Stop();
  }));
  wake.Wake();
  Pump();
  wake.Wake();
  Pump();
  EXPECT_EQ(stopping, 1);
}

}  // namespace
