// What a user can do, one function each, with the rule that decides when it may be done. Every front
// end (the window's controls, the phones' lines, the host's actions) carries out a user's action by
// calling one of these. They change the state and note what the views are to redraw; none draws. An
// operation that can explain a refusal returns the explanation: the window shows it in a message box,
// a phone drops it (the next state line shows that nothing changed).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "project/tracks.h"

class AppState;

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
MusicPlaying CurrentMusic(const AppState& app);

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
void ConfigureOperations(AppState& app);

// Pages.
// The live page, or the setup page while the setlist is empty.
void OpenLiveMode(AppState& app);
void OpenPractiseMode(AppState& app);
void OpenSoundCheck(AppState& app);
void OpenSetup(AppState& app);
void BackToLive(AppState& app);
// Leaves live, practise or sound-check: the show is reset and the mode menu shown.
void ExitMode(AppState& app);
// The window's EXIT LIVE MODE: during a LIVE show only a second click within 3 s leaves (and resets)
// the show; the first one says so on the live page.
void ExitLiveModeClicked(AppState& app);
// A phone's EXIT_MODE: refused during a LIVE show, which a phone ends with END SHOW.
void ExitModeFromPhone(AppState& app);
// Each tick: an EXIT LIVE MODE left without its second click for 3 s is forgotten, with its notice.
void ForgetUnconfirmedExit(AppState& app);

// The options page.
void SetShowMarkerNames(AppState& app, bool on);
void SetShowTimeSigBpm(AppState& app, bool on);
// The window goes (it is made again by the show/hide action).
void CloseWindow(AppState& app);

// The live show. Each of these brings the snapshot and the page up to date with what it did, so the
// views (and the phones' next state line) show it at once.
// Selects and stores the first entry, then starts the show there; the live page is shown.
Outcome StartShowFromTheTop(AppState& app);
// Ends a running show; either way the live page is shown, finished when a show ended.
void EndTheShow(AppState& app);
Outcome PlayNextSong(AppState& app);
void StopSong(AppState& app);
// Plays the current entry again (RE-PLAY CURRENT SONG, PLAY SELECTED SONG).
Outcome PlayCurrentSong(AppState& app);
// Makes setlist entry `index` current; refused while a song plays.
Outcome SelectSong(AppState& app, int index);
// The snapshot, and the page, follow the engines after a tick or a user's action.
void RefreshFromEngine(AppState& app);
// The played marks, the live button and the page follow what the show's engines noted since the last
// call; the first song that could not be played is explained. Every caller of an engine calls it.
Outcome FollowShowChanges(AppState& app);
// After the project's stored state was read: the played marks, the live button and the page follow a
// show stored LIVE or FINISHED.
void FollowLoadedShow(AppState& app);
// The show's steps of a timer tick with the interface's auto-start setting, then FollowShowChanges; a
// refusal of the tick becomes the live page's notice. The show's progress is stored.
void RunShowTick(AppState& app, const std::function<void()>& practiseStep);

// The setup page. A setlist edit is stored in the project at once and shows the setup page, so the
// laptop shows what a phone changed.
// Adds the song of region `regionId` at the end; false (nothing changed) when the project has no such
// region or the setlist refuses it.
bool AddSongToSetlist(AppState& app, int regionId);
bool AddPauseToSetlist(AppState& app);
enum class RowEdit { ToggleAutoStart, MoveUp, MoveDown, Remove };
// Edits entry `row`; the row that holds the edited entry afterwards (-1 when none does), or nothing
// when the edit does not apply to that row.
std::optional<int> EditSetlistRow(AppState& app, RowEdit edit, int row);
// Puts back the entry the last removal took, while the setup page offers that (see setlist_undo.h);
// false when nothing is offered.
bool UndoRemoval(AppState& app);
bool SetShowDurationMinutes(AppState& app, int minutes);
// The auto-start setting is the interface's, so it is set with or without a window.
bool SetAutoStartEnabled(AppState& app, bool on);
// False, changing nothing, for a time outside the day.
bool SetAutoStartTime(AppState& app, int hour, int minute);

// Practise and sound-check.
// Starts a run with the page's choices; refused while a song plays.
Outcome PractisePlay(AppState& app);
void PractiseStop(AppState& app);
void SetLoop(AppState& app, bool on);
// 0, 4 or 8 beats; false for any other count.
bool SetPreCount(AppState& app, int beats);
bool SelectPractiseSong(AppState& app, int regionId);
bool SetPractiseStart(AppState& app, int choice);
bool SetPractiseStop(AppState& app, int choice);
bool SetPractiseRate(AppState& app, double rate);
std::vector<BackingTrackRow> TrackRows();
// Mutes (or solos) a track and marks the project changed when the host took it; the shown row follows,
// and, when no music plays, the sound-check page is shown either way. While a song or a practise run
// plays, the page (and so the rate) stays as it is.
bool MuteTrack(AppState& app, int trackIndex, bool muted);
bool SoloTrack(AppState& app, int trackIndex, bool soloed);
