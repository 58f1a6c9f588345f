// A live show against the stand-in host, driven tick by tick on the test's clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/app_access.h"
#include "app/operations.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "show/show_tick.h"
#include "show/snapshot.h"
#include "support/host_fixture.h"
#include "support/setlist_text.h"

class LiveShowFixture : public HostFixture {
 public:
  static constexpr std::uint64_t kTickMs = 33;

  struct RegionBounds {
    int number;
    double start;
    double end;
  };

  // What a stretch of the show did, tick by tick, as the host saw it.
  struct ShowEvent {
    enum Kind { Jump, Current, Stop } kind;
    double value;    // Jump: the seek target; Current: the new current index
    double pos;      // the play position the tick saw
    double prevPos;  // the position the tick before saw
    int smoothSeek;  // the host's "smoothseek" after the tick
  };
  struct ShowRun {
    std::vector<ShowEvent> events;
    int hostIdleTicks = 0;  // ticks after which the engine played but the host did not
  };

 protected:
  void SetUp() override {
    // 120 BPM in 4/4: a bar is two seconds.
    host.Project().tempo.SetBase(120.0, 4, 4);
  }

  void TearDown() override {
    // Gives back the smooth seek and repeat settings the engine may still hold.
    if (Loaded()) StopEngine(TheShow());
  }

  void Load() { ASSERT_TRUE(LoadModule()); }

  void AddRegions(const std::vector<RegionBounds>& regions) {
    for (const RegionBounds& r : regions)
      host.Project().AddRegion(r.number, "Song " + std::to_string(r.number), r.start, r.end);
  }

  // The module-wide setlist (the one the engine refers to) becomes `text` (see SetlistFrom).
  void UseSetlist(const std::string& text, int currentIndex = 0) {
    TheShow().setlist = SetlistFrom(text, currentIndex);
  }

  // The show's steps of one timer tick, then the snapshot the next tick reads, as the timer runs them.
  void ShowTick() {
    RunShowTick(TheApp(), nullptr);
    PublishSnapshot(TheShow());
  }

  // The clock moves one tick; returns the play position the tick's steps will see.
  double NextTick() {
    clock.AdvanceMs(kTickMs);
    return host.PlayPosition();
  }

  void RunTicksFor(std::uint64_t ms) {
    for (std::uint64_t passed = 0; passed < ms; passed += kTickMs) {
      NextTick();
      ShowTick();
    }
  }

  // Runs ticks until the engine stops (or `maxMs` passed). The calls the host recorded are consumed.
  ShowRun RunUntilStopped(std::uint64_t maxMs) {
    ShowRun run;
    double prev = host.PlayPosition();
    host.ClearCalls();
    for (std::uint64_t passed = 0; passed < maxMs && TheShow().live.playing; passed += kTickMs) {
      const double pos = NextTick();
      const int current = TheShow().setlist.currentIndex;
      ShowTick();
      const int smooth = host.ConfigInt("smoothseek").value_or(-1);
      bool stopped = false;  // ending the show stops the stopped engine once more: one stop
      for (const standin::HostCall& call : host.Calls()) {
        if (call.name == "OnStopButton" && !stopped) {
          run.events.push_back({ShowEvent::Stop, 0.0, pos, prev, smooth});
          stopped = true;
        }
        if (call.name == "SetEditCurPos" && IsSeekPlay(call.args))
          run.events.push_back({ShowEvent::Jump, std::stod(call.args), pos, prev, smooth});
      }
      host.ClearCalls();
      if (TheShow().setlist.currentIndex != current)
        run.events.push_back(
            {ShowEvent::Current, static_cast<double>(TheShow().setlist.currentIndex), pos, prev, smooth});
      if (TheShow().live.playing && !host.IsPlaying()) ++run.hostIdleTicks;
      prev = pos;
    }
    return run;
  }

  // Seek-play requests recorded since the calls were last cleared: their target times.
  std::vector<double> SeekPlayTargets() const {
    std::vector<double> targets;
    for (const standin::HostCall& call : host.CallsNamed("SetEditCurPos"))
      if (IsSeekPlay(call.args)) targets.push_back(std::stod(call.args));
    return targets;
  }

  static bool IsSeekPlay(const std::string& args) {
    return args.size() >= 2 && args.compare(args.size() - 2, 2, ",1") == 0;
  }
};
