// The interface follows what the show's engines noted.
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "platform/product_names.h"
#include "show/show_changes.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "show/show_tick.h"

namespace {

void OfferLiveButton(LiveTransport wanted) {
  if (TheInterface().liveTransport == wanted) return;
  TheInterface().liveTransport = wanted;
  TheInterface().changed.liveButtons = true;
}

}  // namespace

Outcome FollowShowChanges() {
  Outcome outcome;
  const ShowChanges changes = TakeShowChanges();
  FollowShowReport(changes);
  for (const ShowChange& change : changes) {
    switch (change.kind) {
      case ShowChangeKind::SongFinished:
        MarkPlayed(change.index);
        break;
      case ShowChangeKind::SongLeft:
        UnmarkPlayed(change.index);
        break;
      case ShowChangeKind::OfferNext:
        OfferLiveButton(LiveTransport::NEXT);
        break;
      case ShowChangeKind::OfferReplay:
        OfferLiveButton(LiveTransport::REPLAY);
        break;
      case ShowChangeKind::ShowStarted:
        ClearPlayedSet();
        EnterLivePage();
        break;
      case ShowChangeKind::Refused:
        if (!outcome) outcome = Refusal{change.text, GIGBOLT_NAME};
        break;
      case ShowChangeKind::SongStarted:
      case ShowChangeKind::ShowEnded:
        break;
    }
  }
  return outcome;
}

Outcome RunShowTick(void (*practiseStep)()) {
  const InterfaceState& ui = TheInterface();
  const TimedStartSetting timedStart{ui.autoStartEnabled, ui.autoStartHour, ui.autoStartMinute,
                                     IsLivePage(ui.page)};
  RunShowTickSteps(practiseStep, timedStart);
  return FollowShowChanges();
}
