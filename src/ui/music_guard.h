// What plays decides what may be done. The controls that would stop or disturb a playing song or an
// active practise run are disabled in the window, and a phone's command for the same action is refused:
// one rule for both, so that a phone can never do what the window prevents.
#pragma once

struct MusicPlaying {
  bool song = false;      // the live engine plays a song
  bool practise = false;  // a practise run (or its count-in) is active
};

// What plays now, as the engines say.
MusicPlaying CurrentMusic();

enum class GuardedAction {
  StartShow,       // START SHOW: would begin the show again from its first song
  LeaveShow,       // SHOW SETUP, EXIT LIVE MODE and the exits of the practise and sound-check pages
  ChooseSong,      // the live list, PLAY SELECTED SONG and RE-PLAY CURRENT SONG
  EditSetlist,     // the setup page's edits
  PractiseChoice,  // the practise choosers, loop, pre-count and PLAY
  PractiseRate,    // the rate chooser: free during a practise run, but it would change a song's rate
  PractiseStop,    // the practise STOP: the host's stop button is the song's while one plays
};

bool Allowed(GuardedAction action, const MusicPlaying& music);
