// The setlist stored in a project, read back from arbitrary extension-state values and edited
// afterwards. After the load and after every edit the setlist keeps its rules; what is stored is
// always read back exactly, so a save never loses an entry.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/setlist_edits.h"
#include "fuzz/setlist_invariants.h"
#include "host/host_api.h"
#include "platform/clock.h"
#include "show/persistence.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "standin/fake_host.h"
#include "support/app_access.h"
#include "support/setlist_model.h"

namespace {

const char* const kItemFields[] = {"RegionID", "Type", "AutoStart"};

std::string ChooseKey(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return "Setlist.Count";
    case 1:
      return "show_duration";
    case 2:
      return input.ConsumeRandomLengthString(24);
    default:
      return "Setlist.Item." + std::to_string(input.ConsumeIntegralInRange<int>(0, 15)) + "." +
             kItemFields[input.ConsumeIntegralInRange<int>(0, 2)];
  }
}

std::string ChooseValue(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return std::to_string(input.ConsumeIntegralInRange<int>(-3, 20));
    case 1:
      return input.ConsumeBool() ? "SONG" : "PAUSE";
    default:
      return input.ConsumeRandomLengthString(96);
  }
}

// Stores the setlist, reads it back and demands the same entries.
void CheckStoredReadsBack(const Setlist& setlist) {
  FUZZ_CHECK(SaveSetlist(setlist), "the setlist could not be stored");
  Setlist reread;
  FUZZ_CHECK(LoadSetlist(reread), "a stored setlist does not load");
  FUZZ_CHECK(setlist_model::SameItems(reread, setlist), "a stored setlist reads back different");
  CheckSetlistInvariants(reread);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzHost& fuzzHost = TheFuzzHost();
  FuzzedDataProvider input(data, size);
  fuzzHost.host->Project() = standin::FakeProject();
  standin::FakeProject& project = fuzzHost.host->Project();

  const int regions = input.ConsumeIntegralInRange<int>(0, 10);
  for (int i = 0; i < regions; ++i)
    project.AddRegion(input.ConsumeIntegralInRange<int>(-1, 20), "Song", i * 10.0, i * 10.0 + 8.0);
  const int entries = input.ConsumeIntegralInRange<int>(0, 48);
  for (int i = 0; i < entries && input.remaining_bytes() > 0; ++i) {
    const std::string key = ChooseKey(input);
    project.SetExtState("Gigbolt", key, ChooseValue(input));
  }

  LoadProjectState(TheShow());
  CheckSetlistInvariants(TheShow().setlist);
  FUZZ_CHECK(TheShow().clock.durationSeconds > 0.0 && std::isfinite(TheShow().clock.durationSeconds),
             "the show duration is not a positive finite number");
  if (!TheShow().setlist.items.empty()) CheckStoredReadsBack(TheShow().setlist);

  while (input.remaining_bytes() > 0) {
    const auto edit =
        static_cast<SetlistEdit>(input.ConsumeIntegralInRange<int>(0, static_cast<int>(SetlistEdit::kLast)));
    ApplyCheckedEdit(TheApp().project.reading, TheShow().setlist, edit,
                     input.ConsumeIntegralInRange<int>(-2, 24));
  }
  CheckStoredReadsBack(TheShow().setlist);

  // The project reloaded, as after a switch of tabs: the same entries, the first one current.
  const Setlist edited = TheShow().setlist;
  LoadProjectState(TheShow());
  FUZZ_CHECK(setlist_model::SameItems(TheShow().setlist, edited),
             "reloading the project changed the setlist");
  FUZZ_CHECK(TheShow().setlist.currentIndex == (edited.items.empty() ? -1 : 0),
             "a reloaded setlist starts elsewhere");
  return 0;
}
