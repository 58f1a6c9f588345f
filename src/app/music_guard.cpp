/*
 * Decides from what the engines report as playing whether a guarded action may go ahead:
 * CurrentMusic takes the reading, and Allowed judges it without touching any state.
 */
#include "app/app_state.h"
#include "app/operations.h"
#include "practise/practise_engine.h"
#include "show/live_engine.h"
#include "show/show_state.h"

MusicPlaying CurrentMusic() {
  return {TheApp().show.live.playing, TheApp().practise.active || TheApp().practise.countingIn};
}

bool Allowed(GuardedAction action, const MusicPlaying& music) {
  switch (action) {
    case GuardedAction::StartShow:
    case GuardedAction::ChooseSong:
    case GuardedAction::PractiseRate:
    case GuardedAction::PractiseStop:
    case GuardedAction::PlayNext:
      // A practise run gives the transport back when a show starts; nothing else of these is disturbed.
      return !music.song;
    // A playing song does not block this, but a practise run or its count-in does, since entering
    // the live page sets the rate back to 1.0.
    case GuardedAction::OpenLive:
      return !music.practise;
    case GuardedAction::LeaveShow:
    case GuardedAction::ChangePage:
    case GuardedAction::EditSetlist:
    case GuardedAction::PractiseChoice:
    case GuardedAction::ReadyFix:
      return !music.song && !music.practise;
  }
  return false;
}
