// The state line the phones receive: everything every page of the app shows, as one JSON object.
// Gathering it from the module and writing it as text are separate steps, so the benchmark and the
// tests can look at one without the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "remote/page_view.h"

// One region of the project, as every song chooser lists it.
struct StateRegion {
  int id = 0;
  std::string name;
  double start = 0.0;
  double end = 0.0;
  double duration = 0.0;  // never negative
};

struct StateSetlistItem {
  std::int64_t index = 0;
  int regionId = 0;
  double duration = 0.0;  // 0 for a pause and a song whose region is gone
  std::string name;       // the region's, or "PAUSE", or "Region N" for a missing or unnamed one
  bool pause = false;
  bool autoStart = false;
  bool played = false;
};

struct StateSetup {
  std::int64_t durationMinutes = 0;
  std::int64_t songCount = 0;
  std::string musicTime;  // hh:mm:ss
};

struct StateTrack {
  std::string name;
  bool muted = false;
  bool soloed = false;
  int trackIndex = 0;
  int indentLevel = 0;
};

struct StateMarker {
  std::int64_t index = 0;
  double position = 0.0;
  std::string name;
};

struct StatePractise {
  int regionId = 0;
  std::string songName;
  double songDuration = 0.0;
  std::vector<StateMarker> markers;
  int startChoice = 0;
  int stopChoice = 0;
  int currentMarker = -1;
  int precountBeats = 0;
  bool loop = false;
  double rate = 1.0;
  bool active = false;
  bool countingIn = false;
  bool playing = false;
  double position = 0.0;
};

// What the phone page shows before and after a show (not part of the TCP line): the ready check while
// the show is PREPARED, the report's summary and file once it is FINISHED.
struct StateBookends {
  std::string readyLines;  // one line of text each, separated by line feeds
  std::string readyFixes;  // the fix of each line as its number (0: none), separated by commas
  bool readyRead = false;
  std::string readyHeadline;
  std::string reportSummary;  // lines separated by line feeds; empty without a report
  std::string reportFile;     // the CSV file's name, for the download
  std::string reportCsv;
};

// What the phones see, member for member in the order of the line.
struct StateMessage {
  std::string instanceId;
  std::string projectName;
  std::string page;
  std::string showStatus;
  bool playing = false;
  double position = 0.0;
  int currentIndex = -1;
  bool showMarkerNamesInLiveMode = false;
  bool showTimeSignatureAndBpm = false;
  std::string currentMarkerName;
  int selectedIndex = -1;
  double showElapsed = 0.0;
  double showRemaining = 0.0;
  double playbackRemaining = 0.0;
  bool hasDelay = false;
  double delaySeconds = 0.0;
  std::string liveTransport;
  std::string notice;  // a song passed over, a timed start refused; written only when not empty
  std::string timeSignature;
  double bpm = 0.0;
  double playbackRate = 1.0;
  bool repeat = false;
  bool autoStartShow = false;
  int autoStartHour = -1;  // both -1 when no valid time is chosen
  int autoStartMinute = -1;
  std::vector<StateRegion> regions;
  std::vector<StateSetlistItem> setlist;
  StateSetup setup;
  std::vector<StateTrack> soundCheck;
  StatePractise practise;
  std::uint64_t remoteClients = 0;
  StateBookends bookends;
};

class AppState;
class RemoteServer;
struct KeptStateLists;

// Sets every member of `state` to the state of `app` and `server` now, keeping the storage `state`
// already has. Reads the project afresh (inside a tick, the tick's own reading) and the host as the
// show's snapshot last read it.
void GatherStateMessage(const AppState& app, const RemoteServer& server, StateMessage& state);

// Writes states as the phones are sent them, keeping the texts of the lists that did not change (and
// their versions, by which the page is sent them) from one state to the next. User-interface thread.
class StateWriter {
 public:
  StateWriter();
  ~StateWriter();
  StateWriter(const StateWriter&) = delete;
  StateWriter& operator=(const StateWriter&) = delete;

  // The line's text: no white space, numbers with four decimals, no line feed. The same value always
  // gives the same text. The server resends only when the text changes.
  std::string Line(const StateMessage& state);
  // What the phone page is sent of `state` (see page_view.h): its lists with their versions, shared
  // with the line's texts, and its fields.
  SharedPageView View(const StateMessage& state);

 private:
  std::unique_ptr<KeptStateLists> kept_;
  std::size_t lastSize_ = 0;  // the last line's, for the room the next one is given up front
};
