// What a user can do, one function each, with the rule that decides when it may be done. Every front
// end (the window's controls, the phones' lines, the host's actions) carries out a user's action by
// calling one of these. They change the state and note what the views are to redraw; none draws. An
// operation that can explain a refusal returns the explanation: the window shows it in a message box,
// a phone drops it (the next state line shows that nothing changed).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "project/tracks.h"

// Why an operation did not do what was asked, for the person at the window.
struct Refusal {
  enum class Icon { Warning, Error };
  std::string text;
  const char* title = nullptr;
  Icon icon = Icon::Warning;
};
// Empty when the operation went through (or had nothing to explain).
using Outcome = std::optional<Refusal>;

// What plays decides what may be done. The controls that would stop or disturb a playing song or an
// active practise run are disabled in the window, and a phone's command for the same action is refused:
// one rule for both, so that a phone can never do what the window prevents.
struct MusicPlaying {
  bool song = false;      // the live engine plays a song
  bool practise = false;  // a practise run (or its count-in) is active
};

// What plays now, as the engines say.
MusicPlaying CurrentMusic();

enum class GuardedAction {
  StartShow,       // START SHOW: would begin the show again from its first song
  LeaveShow,       // SHOW SETUP, EXIT LIVE MODE and the exits of the practise and sound-check pages
  ChangePage,      // the menu's, the options page's and the about page's ways to other pages, which
                   // the window offers only on pages no music plays behind
  OpenLive,        // the live page (and END SHOW, which shows it): where a playing song is shown, but
                   // away from a practise run
  PlayNext,        // PLAY NEXT SONG: would cut the song that plays
  ChooseSong,      // the live list, PLAY SELECTED SONG and RE-PLAY CURRENT SONG
  EditSetlist,     // the setup page's edits
  PractiseChoice,  // the practise choosers, loop, pre-count and PLAY
  PractiseRate,    // the rate chooser: free during a practise run, but it would change a song's rate
  PractiseStop,    // the practise STOP: the host's stop button is the song's while one plays
  ReadyFix,        // the ready check's fixes of the host's settings
};

bool Allowed(GuardedAction action, const MusicPlaying& music);

constexpr std::size_t kRateChoiceCount = 21;
// 0.50, 0.55, ..., 1.50.
extern const double kRateChoices[kRateChoiceCount];
// Index of the RateChoices entry nearest to `rate` (entry 10, "normal", wins unless another is strictly
// nearer).
int NearestRateIndex(double rate);

// Points the interface at the module's setlist and has a show take the transport from practise.
void ConfigureOperations();

// Pages.
// The live page, or the setup page while the setlist is empty.
void OpenLiveMode();
void OpenPractiseMode();
void OpenSoundCheck();
void OpenSetup();
void BackToLive();
// Leaves live, practise or sound-check: the show is reset and the mode menu shown.
void ExitMode();
// The window's EXIT LIVE MODE: during a LIVE show only a second click within 3 s leaves (and resets)
// the show; the first one says so on the live page.
void ExitLiveModeClicked();
// A phone's EXIT_MODE: refused during a LIVE show, which a phone ends with END SHOW.
void ExitModeFromPhone();
// Each tick: an EXIT LIVE MODE left without its second click for 3 s is forgotten, with its notice.
void ForgetUnconfirmedExit();

// The options page.
void SetShowMarkerNames(bool on);
void SetShowTimeSigBpm(bool on);
// The window goes (it is made again by the show/hide action).
void CloseWindow();

// The live show. Each of these brings the snapshot and the page up to date with what it did, so the
// views (and the phones' next state line) show it at once.
// Selects and stores the first entry, then starts the show there; the live page is shown.
Outcome StartShowFromTheTop();
// Ends a running show; either way the live page is shown, finished when a show ended.
void EndTheShow();
Outcome PlayNextSong();
void StopSong();
// Plays the current entry again (RE-PLAY CURRENT SONG, PLAY SELECTED SONG).
Outcome PlayCurrentSong();
// Makes setlist entry `index` current; refused while a song plays.
Outcome SelectSong(int index);
// The snapshot, and the page, follow the engines after a tick or a user's action.
void RefreshFromEngine();
// The played marks, the live button and the page follow what the show's engines noted since the last
// call; the first song that could not be played is explained. Every caller of an engine calls it.
Outcome FollowShowChanges();
// After the project's stored state was read: the played marks, the live button and the page follow a
// show stored LIVE or FINISHED.
void FollowLoadedShow();
// The show's steps of a timer tick with the interface's auto-start setting, then FollowShowChanges; a
// refusal of the tick becomes the live page's notice. The show's progress is stored.
void RunShowTick(void (*practiseStep)());

// The setup page. A setlist edit is stored in the project at once and shows the setup page, so the
// laptop shows what a phone changed.
// Adds the song of region `regionId` at the end; false (nothing changed) when the project has no such
// region or the setlist refuses it.
bool AddSongToSetlist(int regionId);
bool AddPauseToSetlist();
enum class RowEdit { ToggleAutoStart, MoveUp, MoveDown, Remove };
// Edits entry `row`; the row that holds the edited entry afterwards (-1 when none does), or nothing
// when the edit does not apply to that row.
std::optional<int> EditSetlistRow(RowEdit edit, int row);
// Puts back the entry the last removal took, while the setup page offers that (see setlist_undo.h);
// false when nothing is offered.
bool UndoRemoval();
bool SetShowDurationMinutes(int minutes);
// The auto-start setting is the interface's, so it is set with or without a window.
bool SetAutoStartEnabled(bool on);
// False, changing nothing, for a time outside the day.
bool SetAutoStartTime(int hour, int minute);

// Practise and sound-check.
// Starts a run with the page's choices; refused while a song plays.
Outcome PractisePlay();
void PractiseStop();
void SetLoop(bool on);
// 0, 4 or 8 beats; false for any other count.
bool SetPreCount(int beats);
bool SelectPractiseSong(int regionId);
bool SetPractiseStart(int choice);
bool SetPractiseStop(int choice);
bool SetPractiseRate(double rate);
std::vector<BackingTrackRow> TrackRows();
// Mutes (or solos) a track and marks the project changed when the host took it; the shown row follows,
// and, when no music plays, the sound-check page is shown either way. While a song or a practise run
// plays, the page (and so the rate) stays as it is.
bool MuteTrack(int trackIndex, bool muted);
bool SoloTrack(int trackIndex, bool soloed);
