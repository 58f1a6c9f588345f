// The stand-in host: a simulated host for the module, faithful to what the module relies on.
//
// One FakeHost is current at a time (the newest alive); the C functions it hands out through the
// registration record's lookup function route into it. It holds open projects (tabs) with a current
// one, each with markers and regions, tracks, a tempo map, extension state, a dirty flag and its own
// transport. Time comes from platform::MonotonicNs(), read afresh on every host call, so a test's
// ManualClock and the real clock drive it alike.
//
// Choices where the host's own behaviour is not pinned down:
// - EnumProjectMarkers3 enumerates markers and regions together in timeline order (by position;
//   entries at the same position keep the order in which they were added) and returns index + 1.
//   The name pointer stays valid until the next call.
// - Opening a new project tab, or switching to another one, stops the playback of the tab left.
// - The play position reported is the audible one, behind the playback engine by the output latency
//   (0 unless set), as the host reports it.
// - The time selection and the loop points are one range (the host links them by default).
// - Smooth seek: with "smoothseek" bit 0 set, a seek-play during playback lands at the next bar line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/host_abi.h"
#include "standin/tempo_map.h"
#include "standin/transport.h"
#include "standin/wav_reader.h"

namespace standin {

// The host's own commands that FakeHost::RunCommand carries out.
constexpr int kPlayCommand = 1007;
constexpr int kPauseCommand = 1008;
constexpr int kStopCommand = 1016;
constexpr int kRepeatCommand = 1068;
// "Options: Toggle metronome": flips bit 0 of "projmetroen", which is what its toggle state reads.
constexpr int kMetronomeCommand = 40364;
constexpr int kPlayStopCommand = 40044;  // the main window's Space: play when stopped, else stop

// Key messages as the host's message loop sees them (the Win32 numbers, which the host uses everywhere).
constexpr unsigned kKeyDownMessage = 0x100;
constexpr unsigned kKeyUpMessage = 0x101;
constexpr unsigned kCharMessage = 0x102;
constexpr unsigned kSysKeyDownMessage = 0x104;
constexpr unsigned kSysKeyUpMessage = 0x105;
constexpr unsigned kSysCharMessage = 0x106;
constexpr unsigned kSpaceKey = 0x20;

// Section -> key -> value; sections and keys are stored in upper case, which makes lookups ignore case.
using ExtState = std::map<std::string, std::map<std::string, std::string>>;

std::string UpperAscii(const std::string& text);

struct FakeMarker {
  bool isRegion = false;
  int number = 0;
  std::string name;
  double position = 0.0;
  double regionEnd = 0.0;  // regions only
  int color = 0;           // 0 = default, else native colour | 0x1000000
};

struct FakeTrack {
  std::string name;
  bool mute = false;
  int solo = 0;
  int folderDepth = 0;  // 1 opens a folder, -n closes n levels
};

// One project as the host holds it.
class FakeProject {
 public:
  FakeProject();
  FakeProject(FakeProject&&) = default;
  FakeProject& operator=(FakeProject&&) = default;

  std::string path;  // empty = never saved
  TempoMap tempo;
  ExtState extState;
  bool dirty = false;
  Transport transport;   // move it through FakeHost, which keeps it in step with the clock
  std::string fileText;  // the .RPP text it was read from; saving rewrites only its extension state

  // Markers and regions, numbered independently; duplicate numbers are allowed, and the editing
  // operations below act on the first entry (in timeline order) with the number.
  void AddRegion(int number, const std::string& name, double start, double end, int color = 0);
  void AddMarker(int number, const std::string& name, double position, int color = 0);
  bool MoveRegion(int number, double start, double end);
  bool RenameRegion(int number, const std::string& name);
  bool DeleteRegion(int number);
  bool DeleteMarker(int number);
  const std::vector<FakeMarker>& Markers() const { return markers_; }
  // Makes the enumeration answer 0 at `index`: the count grows by one and the entries from `index`
  // on move one index up, so a reader that stops at a gap misses them.
  void AddEnumerationGap(int index);
  const std::set<int>& EnumerationGaps() const { return gaps_; }
  // The host's project change count: every edit above (of markers, regions and tracks) moves it, as
  // the host's undo points do; playback and the transport never do.
  int ChangeCount() const { return changeCount_; }

  // The master track: not one of the numbered tracks, but its handle is a track handle like theirs.
  FakeTrack& Master() { return *master_; }
  MediaTrack* MasterHandle() const { return reinterpret_cast<MediaTrack*>(master_.get()); }

  // Tracks in project order; their handles stay valid until they are removed.
  int AddTrack(const std::string& name, int folderDepth = 0, bool mute = false, int solo = 0);
  void RemoveTrack(int index);
  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  FakeTrack& Track(int index) { return *tracks_.at(static_cast<std::size_t>(index)); }
  const FakeTrack& Track(int index) const { return *tracks_.at(static_cast<std::size_t>(index)); }
  MediaTrack* TrackHandle(int index) const;
  // The track behind a handle of this project; null for any other pointer.
  FakeTrack* FindTrack(MediaTrack* handle) const;

  // Extension state, section and key ignoring case; an empty value removes the key.
  void SetExtState(const std::string& section, const std::string& key, const std::string& value);
  std::optional<std::string> ExtStateValue(const std::string& section, const std::string& key) const;

 private:
  FakeMarker* FindEntry(bool isRegion, int number);
  void SortMarkers();

  std::vector<FakeMarker> markers_;
  std::set<int> gaps_;
  int changeCount_ = 0;
  std::vector<std::unique_ptr<FakeTrack>> tracks_;
  std::unique_ptr<FakeTrack> master_;
  std::unordered_set<const FakeTrack*> trackHandles_;  // the tracks above and the master
};

// One call the module made to a host function: its name and its arguments as short text
// (e.g. "SetEditCurPos" "12.5,1,0"; "Register" "command_id,Gigbolt_ShowWindow").
struct HostCall {
  std::string name;
  std::string args;
};

struct MenuItemInfo {
  int command = 0;
  std::string text;
};

// What the host knows of the last preview started with PlayPreviewEx.
struct PreviewInfo {
  const preview_register_t* record = nullptr;
  PCM_source* source = nullptr;
  WavData wav;  // the parsed content of the source's file
  std::string path;
  double volume = 0.0;
  bool loop = false;
  int outChan = 0;
  double startPosition = 0.0;
};

class FakeHost {
 public:
  using TimerFn = void (*)();
  using CommandHookFn = bool (*)(int, int);
  using MenuHookFn = void (*)(const char*, void*, int);

  // Starts with one unsaved, empty project (120 BPM 4/4) as the current one, and makes itself the
  // current host.
  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // The newest FakeHost alive; null when none.
  static FakeHost* Current();

  // --- Registration record -------------------------------------------------------------------------
  // Version 0x20E, hwnd_main null, Register and GetFunc routed into this host.
  // A test may change the record's fields before handing it to the entry point.
  reaper_plugin_info_t* Record() { return &record_; }
  // The lookup gives null for `name` (GetMediaTrackInfo is omitted from the start, as current hosts
  // lack it) / serves it again / serves `fn` instead of the host's own function.
  void Omit(const std::string& name);
  void Offer(const std::string& name);
  void Override(const std::string& name, void* fn);
  // The `nth` (1-based, counted from now) Register call with `key` answers 0.
  void FailRegistration(const std::string& key, int nth);
  void ClearRegistrationFailures();
  // Names asked of the lookup function, in order.
  const std::vector<std::string>& Lookups() const { return lookups_; }

  // --- Calls the module made -----------------------------------------------------------------------
  const std::vector<HostCall>& Calls() const { return calls_; }
  std::vector<HostCall> CallsNamed(const std::string& name) const;
  int CallCount(const std::string& name) const;
  void ClearCalls() { calls_.clear(); }
  // Off: calls are not recorded (the long-running program).
  void SetRecording(bool on) { recording_ = on; }
  bool Recording() const { return recording_; }

  // --- Registered callbacks ------------------------------------------------------------------------
  const std::vector<TimerFn>& Timers() const { return timers_; }
  const std::vector<CommandHookFn>& CommandHooks() const { return commandHooks_; }
  const std::vector<MenuHookFn>& MenuHooks() const { return menuHooks_; }
  // Key-binding records, in registration order; the host keeps the pointers.
  const std::vector<gaccel_register_t*>& Accels() const { return accels_; }
  // Key hooks for extension windows ("accelerator"), in registration order.
  const std::vector<accelerator_register_t*>& KeyHooks() const { return keyHooks_; }
  // The number given to an action id string; 0 when it was never registered.
  int CommandNumber(const std::string& idString) const;

  // --- Driving the module as the host does ---------------------------------------------------------
  // Calls every registered timer once.
  void FireTimer();
  // Runs a command as the host does: the action hooks first (the first that claims it wins), then the
  // host's own commands (1007 play, 1008 pause, 1016 stop, 1068 repeat, 40364 metronome). True when
  // something ran it.
  bool RunCommand(int command);
  // Runs the action registered under `idString` through the action hooks; true when claimed.
  bool RunAction(const std::string& idString);
  // What the host's message loop does with a key message (`message`, virtual key or character `key`)
  // before it dispatches it: the key hooks are asked in registration order and the first that claims
  // the key decides. Eaten, or handed to the main window's shortcuts (where Space is play/stop), it is
  // consumed; otherwise it goes on to the window it was sent to. True when consumed.
  bool RouteKeyMessage(HostMessage* msg, unsigned message, unsigned key);
  // The main window's own shortcut for a key pressed there; true when the key has one.
  bool RunMainWindowShortcut(unsigned key);
  // Calls every registered menu hook with the host's menu for `menuId` (one menu per id, kept).
  void FireMenuHook(const std::string& menuId, int flag);
  std::vector<MenuItemInfo> MenuItems(const std::string& menuId) const;
  // Console text collected from ShowConsoleMsg.
  const std::string& ConsoleText() const { return console_; }
  void ClearConsole() { console_.clear(); }

  // --- Projects ------------------------------------------------------------------------------------
  ReaProject* CurrentProject() const;
  // The current project's data; the test must have a project open.
  FakeProject& Project();
  // A project by handle (null = current); null when no such project is open.
  FakeProject* FindProject(ReaProject* handle);
  int ProjectCount() const { return static_cast<int>(tabs_.size()); }
  ReaProject* ProjectAt(int index) const;
  // Opens a new tab with an empty project (or the given one) and makes it current.
  ReaProject* NewProject(const std::string& path = "");
  ReaProject* AddProject(FakeProject project);
  // Opens `project` in the current tab in place of the one there (a new handle); with no tab open,
  // in a new one.
  ReaProject* OpenProject(FakeProject project);
  // Closes the current tab; the next one (or the previous, or none) becomes current.
  void CloseProject();
  // Makes the tab at `index` (0-based) current, stopping the playback of the tab left; false when
  // there is no such tab.
  bool SwitchToProject(int index);
  // The current tab's index; -1 when no project is open.
  int CurrentProjectIndex() const;
  // Save-as: the current project's file path changes.
  void SetProjectPath(const std::string& path);

  // --- Transport of the current project, as the user works it ---------------------------------------
  void Play();
  void Stop();
  void Pause();
  // A click in the timeline: moves the edit cursor, and playback with it (smooth seek honoured).
  void Seek(double time);
  void SetEditCursor(double time);
  void SetTimeSelection(double start, double end);
  void SetRepeat(bool on);
  void SetPlayRate(double rate);
  // The output latency of every tab's playback, in seconds (0 to begin with).
  void SetOutputLatency(double seconds);
  double PlayPosition();
  int PlayState();  // bit 0 playing, bit 1 paused
  bool IsPlaying() { return (PlayState() & 1) != 0; }
  double EditCursor();
  double PlayRate();
  bool RepeatOn();
  double SelectionStart();
  double SelectionEnd();

  // --- Configuration variables (4-byte integers) ------------------------------------------------------
  // Present from the start: "audioprshift" 1, "smoothseek" 0, "projmetroen" 4, "preroll" 2.
  void SetConfigInt(const std::string& name, int value);  // adds it (size 4) when missing
  std::optional<int> ConfigInt(const std::string& name) const;
  void RemoveConfigVar(const std::string& name);
  // The size get_config_var reports.
  void SetConfigVarSize(const std::string& name, int size);

  // --- Preview -------------------------------------------------------------------------------------
  bool PreviewPlaying() const { return !activePreviews_.empty(); }
  // The last preview started (kept after it stopped); null before the first.
  const PreviewInfo* LastPreview() const { return lastPreview_ ? &*lastPreview_ : nullptr; }
  int PreviewsStarted() const { return previewsStarted_; }
  int LiveSourceCount() const { return static_cast<int>(sources_.size()); }

  // Misuse of the host the module committed (an unknown source destroyed, a source destroyed while
  // its preview plays, a record whose lock cannot be taken...), one line each.
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  // The host functions handed out by the lookup (fake_host_served.cpp).
  struct Served;
  friend struct Served;
  static int RegisterEntry(const char* key, void* info);
  static void* GetFuncEntry(const char* name);

  struct Tab {
    ReaProject* handle = nullptr;
    std::unique_ptr<FakeProject> project;
  };
  struct ConfigVar {
    int value = 0;
    int size = 4;
  };
  struct Source {
    std::string path;
    WavData wav;
  };

  void Sync();
  void Note(const char* name, std::string args);
  void Fault(std::string what);
  // The current project's transport; null when no project is open.
  Transport* CurrentTransport();
  FakeTrack* TrackFromHandle(MediaTrack* handle) const;
  std::optional<double> SmoothSeekLanding();
  void MixPreview(double seconds);
  int RegisterKey(const char* key, void* info);
  ReaProject* NextHandle();
  std::size_t CurrentTabIndex() const;

  reaper_plugin_info_t record_{};
  std::set<std::string> omitted_;
  std::map<std::string, void*> overrides_;
  std::map<std::string, std::vector<int>> registrationFailures_;  // key -> call numbers that fail
  std::map<std::string, int> registrationCounts_;
  std::vector<std::string> lookups_;
  std::vector<HostCall> calls_;
  bool recording_ = true;

  std::vector<TimerFn> timers_;
  std::vector<CommandHookFn> commandHooks_;
  std::vector<MenuHookFn> menuHooks_;
  std::vector<gaccel_register_t*> accels_;
  std::vector<accelerator_register_t*> keyHooks_;
  std::vector<std::pair<std::string, int>> commandIds_;
  int nextCommandNumber_ = 40000;
  std::map<std::string, void*> menus_;
  std::string console_;

  std::vector<Tab> tabs_;
  ReaProject* current_ = nullptr;
  std::uintptr_t nextHandle_ = 0x10000;
  std::map<std::string, ConfigVar> config_;
  std::int64_t lastSyncNs_ = 0;
  double latencySeconds_ = 0.0;
  std::string enumName_;

  std::map<PCM_source*, std::unique_ptr<Source>> sources_;
  std::vector<preview_register_t*> activePreviews_;  // the host mixes each until StopPreview
  std::optional<PreviewInfo> lastPreview_;
  int previewsStarted_ = 0;
  std::vector<std::string> faults_;

  FakeHost* previousHost_ = nullptr;
};

}  // namespace standin
