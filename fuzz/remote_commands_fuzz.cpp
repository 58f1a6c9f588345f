// Phone command lines, any bytes, performed as the timer tick performs them, with a tick after each
// line. After every line and every tick: the setlist keeps its rules, only the setup commands change
// its entries (and each exactly as the rules say), what is stored in the project is always the
// setlist in memory, and the state line the phones would get next is one strict JSON object.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "app/operations.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/json_check.h"
#include "fuzz/setlist_edits.h"
#include "fuzz/setlist_invariants.h"
#include "host/host_api.h"
#include "module/timer.h"
#include "platform/clock.h"
#include "practise/practise_engine.h"
#include "remote/commands.h"
#include "remote/line_buffer.h"
#include "remote/state_message.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "standin/fake_host.h"
#include "support/app_access.h"
#include "support/setlist_model.h"
#include "support/stored_setlist.h"

namespace {

constexpr std::uint64_t kTickMs = 100;

// Six songs of four seconds with two sections each, one number left out, four tracks in a folder,
// and a stored setlist with a pause and auto-start songs.
standin::FakeProject MakeProject() {
  standin::FakeProject p;
  for (int n = 1; n <= 7; ++n) {
    if (n == 4) continue;
    const double start = n * 5.0;
    p.AddRegion(n, "Song " + std::to_string(n), start, start + 4.0);
    p.AddMarker(2 * n, "Verse", start + 1.0);
    p.AddMarker(2 * n + 1, "Chorus", start + 2.5);
  }
  p.AddTrack("Band", 1);
  p.AddTrack("Drums");
  p.AddTrack("Bass", -1);
  p.AddTrack("Click", 0, true);
  Setlist stored;
  stored.items = {{1, false, true}, {-1, true, false}, {3, false, false}, {5, false, true}};
  StoreSetlist(p, stored, 1800.0);
  return p;
}

// The module as freshly loaded into a host that has just opened the project.
void StartFresh(FuzzHost& fuzzHost) {
  standin::FakeHost& host = *fuzzHost.host;
  if (ThePractise().playing && g_host.OnStopButton != nullptr) g_host.OnStopButton();
  if (ThePractise().active || ThePractise().countingIn) StopPractise(ThePractise());
  fuzzHost.Fresh();
  host.Stop();
  host.Project() = MakeProject();
  host.SetRepeat(false);
  host.SetPlayRate(1.0);
  host.SetConfigInt("audioprshift", 1);
  host.SetConfigInt("smoothseek", 0);
  host.SetConfigInt("projmetroen", 4);
  host.SetConfigInt("preroll", 2);
  LoadProjectState(TheShow());
  ConfigureOperations(fuzzHost.module->app);
}

// The last state line checked; an unchanged one is not sent again, so it need not be read again.
std::string g_lastState;

void CheckAfterStep(const Setlist& expectedItems, const char* step) {
  CheckSetlistInvariants(TheShow().setlist);
  FUZZ_CHECK(setlist_model::SameItems(TheShow().setlist, expectedItems), step);
  Setlist stored;
  FUZZ_CHECK(LoadSetlist(stored) && setlist_model::SameItems(stored, TheShow().setlist),
             "the stored setlist is not the one in memory");
  FUZZ_CHECK(TheShow().clock.durationSeconds > 0.0 && std::isfinite(TheShow().clock.durationSeconds),
             "the show duration is not a positive finite number");
  std::string state = TheFuzzHost().module->remote.BuildStateMessage();
  if (state == g_lastState) return;
  FUZZ_CHECK(state.find('\n') == std::string::npos, "a state line with a line feed inside");
  FUZZ_CHECK(IsStrictJson(state), "a state line that is not JSON");
  g_lastState = std::move(state);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzHost& fuzzHost = TheFuzzHost();
  StartFresh(fuzzHost);
  std::string pending;
  std::vector<std::string> lines;
  SplitLines(pending, reinterpret_cast<const char*>(data), size, lines);
  for (const std::string& line : lines) {
    const Setlist before = TheShow().setlist;
    Setlist expected = before;
    const std::optional<setlist_model::RequestedEdit> edit = setlist_model::SetupEditOf(line);
    // While music plays a phone may not edit the setlist, as the window's setup page may not.
    const bool editable = Allowed(GuardedAction::EditSetlist, CurrentMusic(TheApp()));
    HandleRemoteCommand(TheApp(), line);
    if (edit) {
      if (!editable || !setlist_model::ExpectRequested(TheApp().project.reading, *edit, before, expected))
        expected = before;
      FUZZ_CHECK(TheShow().setlist.currentIndex == expected.currentIndex,
                 "a setup command moved the current entry wrongly");
    }
    CheckAfterStep(expected, "a command changed the setlist against the rules");
    fuzzHost.clock.AdvanceMs(kTickMs);
    RunTimerTick(*fuzzHost.module);
    CheckAfterStep(expected, "a timer tick changed the setlist's entries");
  }
  return 0;
}
