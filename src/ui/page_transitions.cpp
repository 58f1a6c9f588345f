#include "ui/page_transitions.h"

#include <string>
#include <vector>

#include "practise/practise_engine.h"
#include "project/markers.h"
#include "project/transport.h"
#include "show/show_clock.h"
#include "ui/interface_state.h"
#include "ui/practise_texts.h"
#include "ui/window_hooks.h"

namespace {

// The state has changed already; the window (when there is one) follows it.
void ShowPage(Page page) {
  if (WindowExists()) WindowEnterPage(page);
}

}  // namespace

void EnterModeSelect() {
  g_window.page = Page::MODE_SELECT;
  ShowPage(Page::MODE_SELECT);
}

void EnterLivePage() {
  // A show always plays at the normal rate, whatever practise left behind.
  g_window.practiseRate = 1.0;
  SetMasterPlayRate(1.0);
  g_window.page = Page::LIVE;
  // The show's own status: a show just started has not reached the window's copy yet.
  if (g_showClock.status == ShowStatus::PREPARED) g_window.liveTransport = LiveTransport::SELECTED;
  if (WindowExists()) {
    // The live texts are pushed afresh on the new page.
    for (std::wstring& cache : g_window.textCaches) cache.clear();
    g_window.autoStartBanner.clear();
  }
  ShowPage(Page::LIVE);
}

void EnterSetupPage() {
  g_window.page = Page::SETLIST_SETUP;
  ShowPage(Page::SETLIST_SETUP);
}

void EnterPractisePage() {
  g_window.page = Page::PRACTISE;
  g_window.practiseRegionId = -1;
  g_window.practiseStartChoice = kStartOfSongChoice;
  g_window.practiseStopChoice = kEndOfSongChoice;
  g_window.preCountBeats = 0;
  g_window.loop = false;
  g_practise.loop = false;
  const std::vector<Region> regions = ListRegions();
  if (!regions.empty()) g_window.practiseRegionId = regions.front().id;
  ShowPage(Page::PRACTISE);
}

void EnterOptionsPage() {
  g_window.page = Page::OPTIONS;
  ShowPage(Page::OPTIONS);
}

void EnterAboutPage() {
  g_window.page = Page::ABOUT;
  g_window.aboutScroll = 0;
  g_window.aboutScrollMax = 0;
  ShowPage(Page::ABOUT);
}

void EnterSoundCheckPage() {
  g_window.page = Page::SOUND_CHECK;
  // The chosen song survives unless it is no longer in the project; start, stop, loop and pre-count stay.
  {
    const ScopedProjectView view;
    const std::vector<Region>& regions = view.Regions();
    if (!regions.empty() && FindRegionIn(regions, g_window.practiseRegionId) == nullptr)
      g_window.practiseRegionId = regions.front().id;
  }
  g_window.practiseRate = 1.0;
  SetMasterPlayRate(1.0);
  ShowPage(Page::SOUND_CHECK);
}
