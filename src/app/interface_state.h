// All state of the user interface, kept whether or not a window is open.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "project/tracks.h"
#include "show/setlist.h"
#include "show/snapshot.h"
#include "ui/phone_texts.h"

enum class Page : int {
  MODE_SELECT = 0,
  LIVE = 1,
  SETLIST_SETUP = 2,
  PRACTISE = 3,
  ABOUT = 4,
  OPTIONS = 5,
  SOUND_CHECK = 6,
  FINISHED = 7,
};

// The page's name as the phones see it; "UNKNOWN" for any other value.
const char* PageName(int page);
bool IsLivePage(Page page);

// Which play button the live page offers next.
enum class LiveTransport : int { NEXT = 0, SELECTED = 1, REPLAY = 2 };
// "NEXT", "SELECTED", "REPLAY"; "NEXT" for any other value.
const char* LiveTransportName(int mode);

// Setlist indices of songs already played in the running show.
using PlayedSet = std::set<int>;

// What the interface shows and the user chose, with or without a window. Window and control handles,
// text caches, pictures and the graphics session belong to the window code (src/ui/win32).
struct InterfaceState {
  int tracksTopIndex = 0;
  std::vector<BackingTrackRow> trackRows;
  Setlist* setlist = nullptr;
  ShowSnapshot snapshot;
  PlayedSet playedSet;
  LiveTransport liveTransport = LiveTransport::NEXT;
  Page page = Page::MODE_SELECT;
  std::wstring autoStartBanner;
  bool autoStartEnabled = false;
  int autoStartHour = 0;
  int autoStartMinute = 0;
  int preCountBeats = 0;
  bool loop = false;
  bool showMarkerNames = true;
  bool showTimeSigBpm = true;
  int practiseRegionId = -1;
  int practiseStartChoice = -2;
  int practiseStopChoice = -1;
  double practiseRate = 1.0;
  PhoneAccess phones;  // for the OPTIONS page, kept current by the remote control
  // Set where a user's action comes in (a phone's command, the window's controls, the host's actions)
  // and taken where the state line is built: the phones are sent the line that shows the action at the
  // end of the tick that performed it, not when playback's progress would next be due.
  bool actionPerformed = false;
};

// The bound interface state; there is one exactly while the module's state exists.
InterfaceState& TheInterface();
// Makes `state` (may be null) the bound one and returns the one bound before.
InterfaceState* BindInterfaceState(InterfaceState* state);

void ClearPlayedSet();
// Puts back marks and live button saved before an attempt that did not go through.
void RestorePlayedMarks(const PlayedSet& played, LiveTransport transport);
void MarkPlayed(int index);
void UnmarkPlayed(int index);
bool IsPlayed(int index);

bool GetAutoStartTime(int& hour, int& minute);
void ResetAutoStart();
