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
void ShowPage(Page page) {
  TheInterface().page = page;
  TheInterface().changed.page = true;
}

}  // namespace

void LeavePractiseRate() {
  TheInterface().practiseRate = 1.0;
  if (TheApp().practise.active || TheApp().practise.countingIn)
    BorrowRate(TheApp().settings, Borrower::Practise, 1.0);
  else
    GiveBack(TheApp().settings, Borrower::Practise);
  // These pages show the project at its normal rate, whatever rate the host had before.
  SetMasterPlayRate(1.0);
}

void EnterModeSelect() { ShowPage(Page::MODE_SELECT); }

void EnterLivePage() {
  LeavePractiseRate();
  // The show's own status: a show just started has not reached the snapshot yet.
  if (TheApp().show.clock.status == ShowStatus::PREPARED)
    TheInterface().liveTransport = LiveTransport::SELECTED;
  ShowPage(Page::LIVE);
}

void EnterSetupPage() { ShowPage(Page::SETLIST_SETUP); }

void EnterPractisePage() {
  TheInterface().practiseRegionId = -1;
  TheInterface().practiseStartChoice = kStartOfSongChoice;
  TheInterface().practiseStopChoice = kEndOfSongChoice;
  TheInterface().preCountBeats = 0;
  TheInterface().loop = false;
  TheApp().practise.loop = false;
  const std::vector<Region> regions = ListRegions();
  if (!regions.empty()) TheInterface().practiseRegionId = regions.front().id;
  ShowPage(Page::PRACTISE);
}

void EnterOptionsPage() { ShowPage(Page::OPTIONS); }

void EnterAboutPage() { ShowPage(Page::ABOUT); }

void EnterSoundCheckPage() {
  // The chosen song survives unless it is no longer in the project; start, stop, loop and pre-count stay.
  {
    const ScopedProjectView view;
    const std::vector<Region>& regions = view.Regions();
    if (!regions.empty() && FindRegionIn(regions, TheInterface().practiseRegionId) == nullptr)
      TheInterface().practiseRegionId = regions.front().id;
  }
  LeavePractiseRate();
  ShowPage(Page::SOUND_CHECK);
}
