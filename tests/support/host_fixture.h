// A test that runs the module in-process against the stand-in host, on a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "app/app_state.h"
#include "support/app_access.h"
#include "platform/clock.h"
#include "remote/page_server.h"
#include "standin/fake_host.h"
#include "support/remote_access.h"

class HostFixture : public ::testing::Test {
 protected:
  HostFixture();
  ~HostFixture() override;

  // Calls the module's entry point with the host's record; true when it accepted.
  bool LoadModule();
  // Calls the entry point with a null record (when loaded).
  void UnloadModule();
  bool Loaded() const { return loaded_; }
  // The ports LoadModule lets the phone page's server try: by default one the system chooses.
  PagePortRange pagePorts{0, 0};

  void AdvanceMs(std::uint64_t ms) { clock.AdvanceMs(ms); }
  // Fires the host's timer `ticks` times without moving the clock.
  void Tick(int ticks = 1);
  // Lets `ms` pass in steps of `stepMs`, firing the timer after each step, as the host does.
  void RunMs(std::uint64_t ms, std::uint64_t stepMs = 30);

  // Starts where the previous test's clock stopped: as in a real process, the monotonic clock never goes
  // back, so module state that remembers a time (the server's last build) stays meaningful.
  platform::ManualClock clock = ContinuedClock();

 private:
  static platform::ManualClock ContinuedClock();

  // Installs `clock` before the host reads its first time.
  struct ClockInstaller {
    explicit ClockInstaller(platform::ManualClock* c) { platform::UseManualClock(c); }
    ~ClockInstaller() { platform::UseManualClock(nullptr); }
  } installer_{&clock};

 protected:
  standin::FakeHost host;

 private:
  // What the engines work on while the module is not loaded; a loaded module works on its own.
  AppState unloaded_;
  BoundApp bound_{unloaded_};

 private:
  bool loaded_ = false;
};
