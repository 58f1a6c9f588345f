// What the show's engines did that the interface shows. The engines only note it here; whoever called
// them (an operation, or the timer tick after the show's steps) takes the notes and brings the interface
// state up to date, so that no engine needs to know what is drawn or who is listening.
#pragma once

#include <string>
#include <vector>

enum class ShowChangeKind {
  SongFinished,  // `index` was played to its end or handed over from: it is marked played
  SongLeft,      // `index` is current again and unplayed (a stop before an early jump had landed)
  OfferNext,     // the live page offers PLAY NEXT SONG
  OfferReplay,   // the live page offers RE-PLAY CURRENT SONG: the user stopped the song
  ShowStarted,   // a show began at its first song: the played marks go and the live page is shown
  Refused,       // a song could not be played; `text` says why, for the person who asked
  SongStarted,   // `index` began to play: started by the engine, or handed over to
  ShowEnded,     // the running show ended (END SHOW, or its last song finished)
  PassedOver,    // the song at `index` is not in the project and the show went on without it; `text` says so
  SongSought,    // `index` plays and is current, unplayed: the user moved the play position into it
};

struct ShowChange {
  ShowChangeKind kind;
  int index = -1;
  std::string text;
};

// In the order the engines made them.
using ShowChanges = std::vector<ShowChange>;
