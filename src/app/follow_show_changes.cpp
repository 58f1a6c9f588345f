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

void OfferLiveButton(AppState& app, LiveTransport wanted) {
  if (app.ui.liveTransport == wanted) return;
  app.ui.liveTransport = wanted;
  app.ui.changed.liveButtons = true;
}

}  // namespace

Outcome FollowShowChanges(AppState& app) {
  Outcome outcome;
  const ShowChanges changes = TakeShowChanges(app.show);
  FollowShowReport(app, changes);
  for (const ShowChange& change : changes) {
    switch (change.kind) {
      case ShowChangeKind::SongFinished:
        MarkPlayed(app, change.index);
        break;
      case ShowChangeKind::SongLeft:
      case ShowChangeKind::SongSought:
        UnmarkPlayed(app, change.index);
        break;
      case ShowChangeKind::OfferNext:
        OfferLiveButton(app, LiveTransport::NEXT);
        break;
      case ShowChangeKind::OfferReplay:
        OfferLiveButton(app, LiveTransport::REPLAY);
        break;
      case ShowChangeKind::ShowStarted:
        ClearPlayedSet(app);
        SetNotice(app, std::string());
        EnterLivePage(app);
        break;
      case ShowChangeKind::PassedOver:
        SetNotice(app, change.text);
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

void FollowLoadedShow(AppState& app) {
  ClearPlayedSet(app);
  const ShowState& show = app.show;
  if (show.clock.status == ShowStatus::PREPARED) return;
  for (int index : StoredPlayedMarks(app.show.setlist)) MarkPlayed(app, index);
  // Nothing plays after a project comes back: the band goes on with the song after a played one, or
  // plays the one left unfinished again.
  const int current = show.setlist.currentIndex;
  const bool carryOn =
      IsPlayed(app, current) || show.setlist.items[static_cast<std::size_t>(current)].isPause;
  app.ui.liveTransport = carryOn ? LiveTransport::NEXT : LiveTransport::REPLAY;
  app.ui.changed.liveButtons = true;
  EnterLivePage(app);
  PublishSnapshot(app.show);
  RefreshFromEngine(app);
}

void RunShowTick(AppState& app, const std::function<void()>& practiseStep) {
  const InterfaceState& ui = app.ui;
  const TimedStartSetting timedStart{ui.autoStartEnabled, ui.autoStartHour, ui.autoStartMinute};
  RunShowTickSteps(app.show, practiseStep, timedStart);
  // Nobody asked for what the tick did, and nobody waits at the window: a refusal (a timed start that
  // could not begin) is a notice on the live page, never a box that would hold the tick up.
  if (const Outcome refusal = FollowShowChanges(app)) {
    SetNotice(app, refusal->text);
    if (!IsLivePage(app.ui.page)) EnterLivePage(app);
  }
  ForgetUnconfirmedExit(app);
  // Whatever moved the show on since the last tick (the engines, a click, a phone) is stored with it.
  SaveShowProgress(app.show, app.ui.playedSet);
}
