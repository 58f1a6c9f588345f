// A show at stage scale in the stand-in host: the module loaded in-process through its entry point,
// the setlist loaded from the project, the show LIVE and the first song playing, no window.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/clock.h"
#include "remote/remote_control.h"
#include "standin/fake_host.h"

struct StageSize {
  int regions = 200;
  int markers = 2000;        // spread evenly over the regions, all inside them
  int tracks = 128;          // in folders of eight
  int setlistEntries = 150;  // songs in project order, a pause after every fifteenth entry
};

class StageShow {
 public:
  // With `manualClock` the module and the host read that clock (the caller moves it); without, the
  // system clock. The clock, when given, must outlive the stage.
  StageShow(const StageSize& size, platform::ManualClock* manualClock);
  // Unloads the module and leaves its objects fresh for the next stage.
  ~StageShow();
  StageShow(const StageShow&) = delete;
  StageShow& operator=(const StageShow&) = delete;

  // True when the module loaded and the show is LIVE with its first song playing.
  bool Running() const;
  standin::FakeHost& Host() { return *host_; }
  std::uint16_t ServerPort() const;
  // The phone page's port (chosen by the system here).
  std::uint16_t PagePort() const;
  int MarkerAndRegionCount() const;

 private:
  struct ClockInstaller {
    explicit ClockInstaller(platform::ManualClock* clock) { platform::UseManualClock(clock); }
    ~ClockInstaller() { platform::UseManualClock(nullptr); }
  } clockInstaller_;
  std::unique_ptr<standin::FakeHost> host_;
  bool loaded_ = false;
};

// The loaded module's remote control, while a stage is loaded.
RemoteControl& StageRemote();

// Region numbers of the stage's setlist songs are 1..; this one is also the practise song, as after a
// practise run before the show, so the state line lists its markers too.
constexpr int kStagePractiseRegion = 3;
constexpr double kStageSongSeconds = 290.6;
// The phones connected while the tick and the state line are measured.
constexpr int kStagePhones = 8;
