#include "app/page_transitions.h"

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "project/borrowed_settings.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/show_clock.h"
#include "show/show_state.h"

namespace {

// The state has changed already; the views show the page as it now is.
void ShowPage(AppState& app, Page page) {
  app.ui.page = page;
  app.ui.changed.page = true;
}

}  // namespace

void LeavePractiseRate(AppState& app) {
  app.ui.practiseRate = 1.0;
  if (app.practise.active || app.practise.countingIn)
    BorrowRate(app.settings, Borrower::Practise, 1.0);
  else
    GiveBack(app.settings, Borrower::Practise);
  // These pages show the project at its normal rate, whatever rate the host had before.
  SetMasterPlayRate(1.0);
}

void EnterModeSelect(AppState& app) { ShowPage(app, Page::MODE_SELECT); }

void EnterLivePage(AppState& app) {
  LeavePractiseRate(app);
  // The show's own status: a show just started has not reached the snapshot yet.
  if (app.show.clock.status == ShowStatus::PREPARED) app.ui.liveTransport = LiveTransport::SELECTED;
  ShowPage(app, Page::LIVE);
}

void EnterSetupPage(AppState& app) { ShowPage(app, Page::SETLIST_SETUP); }

void EnterPractisePage(AppState& app) {
  app.ui.practiseRegionId = -1;
  app.ui.practiseStartChoice = kStartOfSongChoice;
  app.ui.practiseStopChoice = kEndOfSongChoice;
  app.ui.preCountBeats = 0;
  app.ui.loop = false;
  app.practise.loop = false;
  const std::vector<Region> regions = ListRegions(app.project.reading);
  if (!regions.empty()) app.ui.practiseRegionId = regions.front().id;
  ShowPage(app, Page::PRACTISE);
}

void EnterOptionsPage(AppState& app) { ShowPage(app, Page::OPTIONS); }

void EnterAboutPage(AppState& app) { ShowPage(app, Page::ABOUT); }

void EnterSoundCheckPage(AppState& app) {
  // The chosen song survives unless it is no longer in the project; start, stop, loop and pre-count stay.
  {
    const ScopedProjectView view(app.project.reading);
    const std::vector<Region>& regions = view.Regions();
    if (!regions.empty() && view.Find(app.ui.practiseRegionId) == nullptr)
      app.ui.practiseRegionId = regions.front().id;
  }
  LeavePractiseRate(app);
  ShowPage(app, Page::SOUND_CHECK);
}
