// All state of the user interface, kept whether or not a window is open.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/phone_access.h"
#include "app/ready_check.h"
#include "app/second_click.h"
#include "app/setlist_undo.h"
#include "app/show_report_keeping.h"
#include "project/tracks.h"
#include "show/setlist.h"
#include "show/snapshot.h"

class AppState;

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

// Item data of the practise choosers' fixed entries; a marker's entry carries its index in the song's
// marker list.
inline constexpr int kStartOfSongChoice = -2;
inline constexpr int kEndOfSongChoice = -1;

// What changed since the views last drew. Operations and the engines' notes set these; the window redraws
// from the state and these once after a click it translated and once after each timer tick, then clears
// them. Without a window they are cleared unread.
struct ViewChanges {
  bool page = false;               // a page was entered: it is shown afresh as the state now has it
  bool liveButtons = false;        // the live button offered changed: the live page is laid out again
  bool liveList = false;           // the setlist or the played marks changed: the live list is refilled
  bool liveListNow = false;        // ... and repainted at once (a mark that follows the music)
  bool setupPage = false;          // the setup page's list, chooser and texts
  bool exceedWarning = false;      // the show's length against the setlist
  bool practiseChoices = false;    // the song, start and stop choosers and the markers list
  bool practiseSelection = false;  // the start and stop choosers select the interface's choices
  bool practiseStatus = false;     // the practise controls' state and the marker reached
  bool rate = false;               // the rate chooser shows the interface's rate
  bool trackList = false;          // the sound-check rows' mute and solo flags
  bool optionChecks = false;       // the display options' check boxes and what they show
  bool loopButton = false;
  bool preCountButtons = false;
  bool autoStartControls = false;  // the auto-start check box and the hour and minute choosers
  bool engine = false;             // the per-tick refresh from the snapshot
  bool repaint = false;            // the whole window, erased
  bool closeWindow = false;        // the window goes (a phone's close command)
  bool readyCheck = false;         // the ready check's lines
  bool finishedReport = false;     // the report of the show that ended
  bool notice = false;             // the page's notice line
};

// What the interface shows and the user chose, with or without a window. Window and control handles,
// text caches, pictures and the graphics session belong to the window code (src/ui/win32).
struct InterfaceState {
  int tracksTopIndex = 0;
  std::vector<BackingTrackRow> trackRows;
  ShowSnapshot snapshot;
  PlayedSet playedSet;
  LiveTransport liveTransport = LiveTransport::NEXT;
  Page page = Page::MODE_SELECT;
  std::wstring autoStartBanner;
  // What the show did that nobody asked for and the band should know (a song passed over, a timed
  // start refused): shown on the window's page and sent to every phone until the next show starts.
  std::string notice;
  // EXIT LIVE MODE during a LIVE show waits for its second click.
  SecondClick exitLiveClick;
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
  // END SHOW while a song plays ends the show only on a second click.
  SecondClick endShowClick;
  // The setup page's UNDO of the last removal.
  RemovalUndo removalUndo;
  PhoneAccess phones;  // for the OPTIONS page, kept current by the remote control
  ReadyCheck ready;    // read before a show, at most once a second
  FinishedReport finished;
  ViewChanges changed;
  // Set where a user's action comes in (a phone's command, the window's controls, the host's actions)
  // and taken where the state line is built: the phones are sent the line that shows the action at the
  // end of the tick that performed it, not when playback's progress would next be due.
  bool actionPerformed = false;
};

void ClearPlayedSet(AppState& app);
void MarkPlayed(AppState& app, int index);
void UnmarkPlayed(AppState& app, int index);
bool IsPlayed(const AppState& app, int index);

// The page's notice: set, or cleared with an empty text.
void SetNotice(AppState& app, const std::string& text);

bool GetAutoStartTime(const AppState& app, int& hour, int& minute);
void ResetAutoStart(AppState& app);
