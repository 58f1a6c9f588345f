// The interface follows what the show's engines noted.
#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "platform/product_names.h"
#include "show/persistence.h"
#include "show/show_changes.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "show/show_tick.h"
#include "show/snapshot.h"

namespace {

void OfferLiveButton(LiveTransport wanted) {
  if (TheInterface().liveTransport == wanted) return;
  TheInterface().liveTransport = wanted;
  TheInterface().changed.liveButtons = true;
}

}  // namespace

Outcome FollowShowChanges() {
  Outcome outcome;
  const ShowChanges changes = TakeShowChanges(TheApp().show);
  FollowShowReport(changes);
  for (const ShowChange& change : changes) {
    switch (change.kind) {
      case ShowChangeKind::SongFinished:
        MarkPlayed(change.index);
        break;
      case ShowChangeKind::SongLeft:
      case ShowChangeKind::SongSought:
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
        SetNotice(std::string());
        EnterLivePage();
        break;
      case ShowChangeKind::PassedOver:
        SetNotice(change.text);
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

void FollowLoadedShow() {
  ClearPlayedSet();
  const ShowState& show = TheApp().show;
  if (show.clock.status == ShowStatus::PREPARED) return;
  for (int index : StoredPlayedMarks(TheApp().show.setlist)) MarkPlayed(index);
  // Nothing plays after a project comes back: the band goes on with the song after a played one, or
  // plays the one left unfinished again.
  const int current = show.setlist.currentIndex;
  const bool carryOn = IsPlayed(current) || show.setlist.items[static_cast<std::size_t>(current)].isPause;
  TheInterface().liveTransport = carryOn ? LiveTransport::NEXT : LiveTransport::REPLAY;
  TheInterface().changed.liveButtons = true;
  EnterLivePage();
  PublishSnapshot(TheApp().show);
  RefreshFromEngine();
}

void RunShowTick(void (*practiseStep)()) {
  const InterfaceState& ui = TheInterface();
  const TimedStartSetting timedStart{ui.autoStartEnabled, ui.autoStartHour, ui.autoStartMinute};
  RunShowTickSteps(TheApp().show, practiseStep, timedStart);
  // Nobody asked for what the tick did, and nobody waits at the window: a refusal (a timed start that
  // could not begin) is a notice on the live page, never a box that would hold the tick up.
  if (const Outcome refusal = FollowShowChanges()) {
    SetNotice(refusal->text);
    if (!IsLivePage(TheInterface().page)) EnterLivePage();
  }
  ForgetUnconfirmedExit();
  // Whatever moved the show on since the last tick (the engines, a click, a phone) is stored with it.
  SaveShowProgress(TheApp().show, TheInterface().playedSet);
}
