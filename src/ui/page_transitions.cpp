#include "ui/page_transitions.h"

#include <string>
#include <vector>

#include "app/interface_state.h"
#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/show_clock.h"
#include "show/show_state.h"
#include "ui/practise_texts.h"
#include "ui/window_hooks.h"

namespace {

// The state has changed already; the window (when there is one) follows it.
void ShowPage(Page page) {
  if (WindowExists()) WindowEnterPage(page);
}

}  // namespace

void EnterModeSelect() {
  TheInterface().page = Page::MODE_SELECT;
  ShowPage(Page::MODE_SELECT);
}

void EnterLivePage() {
  // A show always plays at the normal rate, whatever practise left behind.
  TheInterface().practiseRate = 1.0;
  SetMasterPlayRate(1.0);
  TheInterface().page = Page::LIVE;
  // The show's own status: a show just started has not reached the window's copy yet.
  if (TheShow().clock.status == ShowStatus::PREPARED) TheInterface().liveTransport = LiveTransport::SELECTED;
  if (WindowExists()) TheInterface().autoStartBanner.clear();
  ShowPage(Page::LIVE);
}

void EnterSetupPage() {
  TheInterface().page = Page::SETLIST_SETUP;
  ShowPage(Page::SETLIST_SETUP);
}

void EnterPractisePage() {
  TheInterface().page = Page::PRACTISE;
  TheInterface().practiseRegionId = -1;
  TheInterface().practiseStartChoice = kStartOfSongChoice;
  TheInterface().practiseStopChoice = kEndOfSongChoice;
  TheInterface().preCountBeats = 0;
  TheInterface().loop = false;
  ThePractise().loop = false;
  const std::vector<Region> regions = ListRegions();
  if (!regions.empty()) TheInterface().practiseRegionId = regions.front().id;
  ShowPage(Page::PRACTISE);
}

void EnterOptionsPage() {
  TheInterface().page = Page::OPTIONS;
  ShowPage(Page::OPTIONS);
}

void EnterAboutPage() {
  TheInterface().page = Page::ABOUT;
  ShowPage(Page::ABOUT);
}

void EnterSoundCheckPage() {
  TheInterface().page = Page::SOUND_CHECK;
  // The chosen song survives unless it is no longer in the project; start, stop, loop and pre-count stay.
  {
    const ScopedProjectView view;
    const std::vector<Region>& regions = view.Regions();
    if (!regions.empty() && FindRegionIn(regions, TheInterface().practiseRegionId) == nullptr)
      TheInterface().practiseRegionId = regions.front().id;
  }
  TheInterface().practiseRate = 1.0;
  SetMasterPlayRate(1.0);
  ShowPage(Page::SOUND_CHECK);
}
