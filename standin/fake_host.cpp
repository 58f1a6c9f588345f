/*
 * Plays the host's side for the module: it keeps what the module registers, a row of project tabs
 * with at most one current, configuration values and previews, and calls the registered timers,
 * hooks and menus on demand. Time moves forward in Sync, which hands the clock's advance since the
 * last Sync to the current tab's transport and to the active previews. Methods that change the
 * transport or the tabs sync first, so the time gone by is counted under the old state. A null
 * project handle means the current tab, and with no tab open the transport calls do nothing.
 */
#include "standin/fake_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/menu.h"
#include "standin/host_os.h"
#include "standin/number_text.h"

namespace standin {

namespace {

// Hosts nest like a stack: a new one saves this pointer in previousHost_ and puts it back when it
// goes, so they must be destroyed in the reverse order of their making.
FakeHost* g_current = nullptr;

// Registers `item`: null is refused (0); one already listed stays a single entry (1).
template <typename T>
int AddOnce(std::vector<T>& list, T item) {
  if (item == nullptr) return 0;
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  return 1;
}

// Erasing keeps the order of the rest, which matters because hooks are asked in the order they
// registered. False means the item was not listed.
template <typename T>
bool Remove(std::vector<T>& list, T item) {
  auto at = std::find(list.begin(), list.end(), item);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

}  // namespace

FakeHost::FakeHost() {
  record_.caller_version = kHostInterfaceVersion;
  record_.hwnd_main = nullptr;
  omitted_.insert("GetMediaTrackInfo");
  config_["audioprshift"] = ConfigVar{1, 4};
  config_["smoothseek"] = ConfigVar{0, 4};
  config_["projmetroen"] = ConfigVar{4, 4};
  config_["preroll"] = ConfigVar{2, 4};
  // Set before NewProject, which syncs at once and needs a starting time to measure from.
  lastSyncNs_ = platform::MonotonicNs();
  NewProject();
  record_.Register = &FakeHost::RegisterEntry;
  record_.GetFunc = &FakeHost::GetFuncEntry;
  previousHost_ = g_current;
  g_current = this;
}

FakeHost::~FakeHost() {
  // Only the innermost host hands the place back; any other leaves the pointer as it is.
  if (g_current == this) g_current = previousHost_;
  for (auto& menu : menus_) DestroyHostMenu(menu.second);
}

FakeHost* FakeHost::Current() { return g_current; }

// --- Registration record ---------------------------------------------------------------------------

void FakeHost::Omit(const std::string& name) { omitted_.insert(name); }
// Takes back an omission and a replacement alike, so an earlier Override does not survive an
// Offer.
void FakeHost::Offer(const std::string& name) {
  omitted_.erase(name);
  overrides_.erase(name);
}
void FakeHost::Override(const std::string& name, void* fn) {
  omitted_.erase(name);
  overrides_[name] = fn;
}

// Counts `nth` from now, not from the start: after two registrations under `key`, nth 1 marks the
// third to fail. Several failures can wait for one key, and a withdrawal such as "-timer" is a key
// of its own with its own count.
void FakeHost::FailRegistration(const std::string& key, int nth) {
  if (nth < 1) return;
  registrationFailures_[key].push_back(registrationCounts_[key] + nth);
}

// The counts go on; only the failures still waiting are dropped.
void FakeHost::ClearRegistrationFailures() { registrationFailures_.clear(); }

// Returns 0 for a refusal and nonzero for success; for "command_id" the nonzero answer is the
// command number itself. The call is noted before anything is checked, so refused calls and null
// keys show in the log too.
int FakeHost::RegisterKey(const char* key, void* info) {
  std::string args = key != nullptr ? key : "(null)";
  if (key != nullptr && std::string(key) == "command_id" && info != nullptr)
    args += std::string(",") + static_cast<const char*>(info);
  Note("Register", args);
  if (key == nullptr) return 0;
  const std::string k = key;
  // Counted before the failure check and for unknown keys as well, so a call made to fail uses up
  // its turn and a retry gets the next number.
  const int n = ++registrationCounts_[k];
  auto failing = registrationFailures_.find(k);
  if (failing != registrationFailures_.end() &&
      std::find(failing->second.begin(), failing->second.end(), n) != failing->second.end())
    return 0;

  if (k == "command_id") {
    const char* id = static_cast<const char*>(info);
    if (id == nullptr || id[0] == '\0') return 0;
    // Registering the same id again gives the number it already has, so an id keeps one number for
    // the host's life.
    if (const int known = CommandNumber(id)) return known;
    commandIds_.emplace_back(id, nextCommandNumber_);
    return nextCommandNumber_++;
  }
  if (k == "gaccel") return AddOnce(accels_, static_cast<gaccel_register_t*>(info));
  if (k == "-gaccel") return Remove(accels_, static_cast<gaccel_register_t*>(info)) ? 1 : 0;
  if (k == "accelerator") {
    accelerator_register_t* hook = static_cast<accelerator_register_t*>(info);
    // RouteKeyMessage calls translateAccel without checking it, so a record without one is refused
    // here.
    return hook != nullptr && hook->translateAccel != nullptr ? AddOnce(keyHooks_, hook) : 0;
  }
  if (k == "-accelerator") return Remove(keyHooks_, static_cast<accelerator_register_t*>(info)) ? 1 : 0;
  if (k == "timer") return AddOnce(timers_, reinterpret_cast<TimerFn>(info));
  if (k == "-timer") return Remove(timers_, reinterpret_cast<TimerFn>(info)) ? 1 : 0;
  if (k == "hookcommand") return AddOnce(commandHooks_, reinterpret_cast<CommandHookFn>(info));
  if (k == "-hookcommand") return Remove(commandHooks_, reinterpret_cast<CommandHookFn>(info)) ? 1 : 0;
  if (k == "hookcustommenu") return AddOnce(menuHooks_, reinterpret_cast<MenuHookFn>(info));
  if (k == "-hookcustommenu") return Remove(menuHooks_, reinterpret_cast<MenuHookFn>(info)) ? 1 : 0;
  return 0;
}

// --- Calls -----------------------------------------------------------------------------------------

void FakeHost::Note(const char* name, std::string args) {
  if (recording_) calls_.push_back(HostCall{name, std::move(args)});
}

void FakeHost::Fault(std::string what) { faults_.push_back(std::move(what)); }

std::vector<HostCall> FakeHost::CallsNamed(const std::string& name) const {
  std::vector<HostCall> found;
  for (const HostCall& c : calls_)
    if (c.name == name) found.push_back(c);
  return found;
}

int FakeHost::CallCount(const std::string& name) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const HostCall& c) { return c.name == name; }));
}

// 0 stands for an unknown id, which is how RegisterKey and RunAction tell it from a registered
// one.
int FakeHost::CommandNumber(const std::string& idString) const {
  for (const auto& entry : commandIds_)
    if (entry.first == idString) return entry.second;
  return 0;
}

// --- Driving the module ----------------------------------------------------------------------------

void FakeHost::FireTimer() {
  Sync();
  // Since the copy is walked, a timer that another one withdraws in this round still runs once
  // more, and one added now waits for the next round.
  const std::vector<TimerFn> timers = timers_;  // a timer may withdraw itself
  for (TimerFn fn : timers) fn();
}

// The module's hooks are asked first, in order of registration, and the first to answer true ends
// the search; only then do the host's own commands apply. With no project open these all report
// false, the metronome's included.
bool FakeHost::RunCommand(int command) {
  Sync();
  const std::vector<CommandHookFn> hooks = commandHooks_;
  for (CommandHookFn hook : hooks)
    if (hook(command, 0)) return true;
  Transport* t = CurrentTransport();
  if (t == nullptr) return false;
  switch (command) {
    case kPlayCommand:
      t->Play();
      return true;
    case kPauseCommand:
      t->Pause();
      return true;
    case kStopCommand:
      t->Stop();
      return true;
    case kRepeatCommand:
      t->SetRepeat(!t->Repeat());
      return true;
    case kMetronomeCommand:
      // Flips bit 0 and leaves the other bits alone: the starting value 4 becomes 5, then 4 again.
      config_["projmetroen"].value ^= 1;
      return true;
    case kPlayStopCommand:
      if (t->StateBits() & 1)
        t->Stop();
      else
        t->Play();
      return true;
    default:
      return false;
  }
}

// True means the message is used up, false that it should be dispatched as usual. The first hook
// that answers anything but kKeyNotOurs decides, and later hooks are not asked.
bool FakeHost::RouteKeyMessage(HostMessage* msg, unsigned message, unsigned key) {
  Sync();
  const std::vector<accelerator_register_t*> hooks = keyHooks_;
  for (accelerator_register_t* hook : hooks) {
    const int answer = hook->translateAccel(msg, hook);
    if (answer == kKeyNotOurs) continue;
    if (answer == kKeyEaten) return true;
    if (answer == kKeyToHostShortcuts || answer == kKeyToHostShortcutsInText) {
      // Only a key going down runs the shortcut, so one press acts once; its other messages are
      // still used up.
      if (message == kKeyDownMessage || message == kSysKeyDownMessage) RunMainWindowShortcut(key);
      return true;
    }
    return false;  // kKeyToWindow, or an answer the host does not know: dispatched as usual
  }
  return false;
}

// Every key is noted, but only space acts. It goes through RunCommand, so the module's command
// hooks can take it before the transport starts or stops.
bool FakeHost::RunMainWindowShortcut(unsigned key) {
  Note("MainWindowShortcut", NumberText(static_cast<int>(key)));
  return key == kSpaceKey && RunCommand(kPlayStopCommand);
}

bool FakeHost::RunAction(const std::string& idString) {
  const int command = CommandNumber(idString);
  return command != 0 && RunCommand(command);  // registered numbers never meet the host's own commands
}

// The menu for an id is made at its first firing and kept until the host goes, so what hooks add
// in one firing is still there at the next.
void FakeHost::FireMenuHook(const std::string& menuId, int flag) {
  Sync();
  void*& menu = menus_[menuId];
  if (menu == nullptr) menu = CreateHostMenu();
  const std::vector<MenuHookFn> hooks = menuHooks_;
  for (MenuHookFn hook : hooks) hook(menuId.c_str(), menu, flag);
}

std::vector<MenuItemInfo> FakeHost::MenuItems(const std::string& menuId) const {
  std::vector<MenuItemInfo> items;
  auto found = menus_.find(menuId);
  if (found == menus_.end()) return items;
  const int count = platform::MenuItemCount(found->second);
  for (int i = 0; i < count; ++i)
    items.push_back(
        MenuItemInfo{platform::MenuItemCommand(found->second, i), platform::MenuItemText(found->second, i)});
  return items;
}

// --- Projects --------------------------------------------------------------------------------------

ReaProject* FakeHost::NextHandle() {
  // Handles are plain numbers used as names and must never be dereferenced. Each step moves on by
  // 0x100, so the handle of a closed or replaced project is not given out again and FindProject
  // answers null for it.
  ReaProject* handle = reinterpret_cast<ReaProject*>(nextHandle_);
  nextHandle_ += 0x100;
  return handle;
}

// Answers tabs_.size() when no tab is current; callers must test for that before indexing.
std::size_t FakeHost::CurrentTabIndex() const {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].handle == current_) return i;
  return tabs_.size();
}

ReaProject* FakeHost::CurrentProject() const { return current_; }

// Each project has its own allocation, so the pointer stays good while tabs are added or closed
// around it, until its own tab is closed or replaced.
FakeProject* FakeHost::FindProject(ReaProject* handle) {
  if (handle == nullptr) handle = current_;
  if (handle == nullptr) return nullptr;
  for (Tab& tab : tabs_)
    if (tab.handle == handle) return tab.project.get();
  return nullptr;
}

Transport* FakeHost::CurrentTransport() {
  FakeProject* p = FindProject(nullptr);
  return p != nullptr ? &p->transport : nullptr;
}

// For callers that need a project to be there: with none open the process aborts rather than
// return a reference to nothing.
FakeProject& FakeHost::Project() {
  FakeProject* p = FindProject(nullptr);
  if (p == nullptr) {
    std::fprintf(stderr, "FakeHost::Project(): no project is open\n");
    std::abort();
  }
  return *p;
}

ReaProject* FakeHost::ProjectAt(int index) const {
  if (index < 0 || index >= ProjectCount()) return nullptr;
  return tabs_[static_cast<std::size_t>(index)].handle;
}

ReaProject* FakeHost::NewProject(const std::string& path) {
  FakeProject project;
  project.path = path;
  return AddProject(std::move(project));
}

ReaProject* FakeHost::AddProject(FakeProject project) {
  Sync();
  // The project being left stops, because Sync advances only the current one.
  if (Transport* left = CurrentTransport()) left->Stop();
  tabs_.push_back(Tab{NextHandle(), std::make_unique<FakeProject>(std::move(project))});
  // The project comes from the caller with a transport that does not know the host's latency yet.
  tabs_.back().project->transport.SetLatency(latencySeconds_);
  current_ = tabs_.back().handle;
  return current_;
}

bool FakeHost::SwitchToProject(int index) {
  if (index < 0 || index >= ProjectCount()) return false;
  Sync();
  // Choosing the tab already current succeeds without stopping its transport.
  if (tabs_[static_cast<std::size_t>(index)].handle == current_) return true;
  if (Transport* left = CurrentTransport()) left->Stop();
  current_ = tabs_[static_cast<std::size_t>(index)].handle;
  return true;
}

int FakeHost::CurrentProjectIndex() const {
  const std::size_t i = CurrentTabIndex();
  return i == tabs_.size() ? -1 : static_cast<int>(i);
}

void FakeHost::SetOutputLatency(double seconds) {
  Sync();
  // A negative, infinite or NaN latency leaves the old one in force. A good one goes to every open
  // tab and is remembered for those opened later.
  if (!std::isfinite(seconds) || seconds < 0.0) return;
  latencySeconds_ = seconds;
  for (Tab& tab : tabs_) tab.project->transport.SetLatency(seconds);
}

// Replaces the current tab in place, keeping its position in the row; with none open it adds a tab
// instead. The old project and its tracks are destroyed, so pointers to them end here.
ReaProject* FakeHost::OpenProject(FakeProject project) {
  const std::size_t i = CurrentTabIndex();
  if (i == tabs_.size()) return AddProject(std::move(project));
  // Must come before the replacement, or the time since the last sync would be counted to the new
  // project.
  Sync();
  tabs_[i] = Tab{NextHandle(), std::make_unique<FakeProject>(std::move(project))};
  tabs_[i].project->transport.SetLatency(latencySeconds_);
  // The tab has a new handle, so current_ has to follow it or no tab would count as current.
  current_ = tabs_[i].handle;
  return current_;
}

void FakeHost::CloseProject() {
  const std::size_t i = CurrentTabIndex();
  if (i == tabs_.size()) return;
  Sync();
  tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(i));
  // The right neighbour has moved into the gap and becomes current; if the last tab was closed,
  // the new last one does. Of three tabs, closing index 1 gives min(1, 1) = 1, the former third;
  // closing index 2 gives min(2, 1) = 1, the former second.
  current_ = tabs_.empty() ? nullptr : tabs_[std::min(i, tabs_.size() - 1)].handle;
}

void FakeHost::SetProjectPath(const std::string& path) {
  if (FakeProject* p = FindProject(nullptr)) p->path = path;
}

FakeTrack* FakeHost::TrackFromHandle(MediaTrack* handle) const {
  if (handle == nullptr) return nullptr;
  // Looks through every tab, so a track of a project in the background is found too.
  for (const Tab& tab : tabs_)
    if (FakeTrack* t = tab.project->FindTrack(handle)) return t;
  return nullptr;
}

// --- Transport -------------------------------------------------------------------------------------

void FakeHost::Sync() {
  const std::int64_t now = platform::MonotonicNs();
  // A clock that has not moved gives 0 and nothing advances; 20,000,000 ns gives 0.02 s.
  const double seconds = now > lastSyncNs_ ? static_cast<double>(now - lastSyncNs_) / 1e9 : 0.0;
  lastSyncNs_ = now;
  if (seconds <= 0.0) return;
  if (Transport* t = CurrentTransport()) t->Advance(seconds);
  MixPreview(seconds);
}

std::optional<double> FakeHost::SmoothSeekLanding() {
  auto var = config_.find("smoothseek");
  FakeProject* p = FindProject(nullptr);
  // Smooth seeking counts as on only when the variable exists, has a size of at least 4 and has
  // bit 0 set. Otherwise there is no landing point.
  if (var == config_.end() || var->second.size < 4 || (var->second.value & 1) == 0 || p == nullptr)
    return std::nullopt;
  // Measured from the engine's position, not from the one PlayPosition reports.
  return p->tempo.NextBarLineAfter(p->transport.EnginePosition());
}

void FakeHost::Play() {
  Sync();
  if (Transport* t = CurrentTransport()) t->Play();
}

void FakeHost::Stop() {
  Sync();
  if (Transport* t = CurrentTransport()) t->Stop();
}

void FakeHost::Pause() {
  Sync();
  if (Transport* t = CurrentTransport()) t->Pause();
}

void FakeHost::Seek(double time) {
  Sync();
  // Shares the transport call with SetEditCursor, which passes false and no landing point. The
  // landing is worked out after Sync, from the position reached by now.
  if (Transport* t = CurrentTransport()) t->SetEditCursor(time, true, SmoothSeekLanding());
}

void FakeHost::SetEditCursor(double time) {
  Sync();
  if (Transport* t = CurrentTransport()) t->SetEditCursor(time, false, std::nullopt);
}

void FakeHost::SetTimeSelection(double start, double end) {
  Sync();
  if (Transport* t = CurrentTransport()) t->SetSelection(start, end);
}

void FakeHost::SetRepeat(bool on) {
  Sync();
  if (Transport* t = CurrentTransport()) t->SetRepeat(on);
}

void FakeHost::SetPlayRate(double rate) {
  Sync();
  if (Transport* t = CurrentTransport()) t->SetRate(rate);
}

double FakeHost::PlayPosition() {
  Sync();
  Transport* t = CurrentTransport();
  return t != nullptr ? t->PlayPosition() : 0.0;
}

int FakeHost::PlayState() {
  Sync();
  Transport* t = CurrentTransport();
  return t != nullptr ? t->StateBits() : 0;
}

double FakeHost::EditCursor() {
  Sync();
  Transport* t = CurrentTransport();
  return t != nullptr ? t->EditCursor() : 0.0;
}

// With no project open the rate is the neutral 1.0, not 0.
double FakeHost::PlayRate() {
  Sync();
  Transport* t = CurrentTransport();
  return t != nullptr ? t->Rate() : 1.0;
}

bool FakeHost::RepeatOn() {
  Transport* t = CurrentTransport();
  return t != nullptr && t->Repeat();
}

double FakeHost::SelectionStart() {
  Transport* t = CurrentTransport();
  return t != nullptr ? t->SelectionStart() : 0.0;
}

double FakeHost::SelectionEnd() {
  Transport* t = CurrentTransport();
  return t != nullptr ? t->SelectionEnd() : 0.0;
}

// --- Configuration ---------------------------------------------------------------------------------

void FakeHost::SetConfigInt(const std::string& name, int value) { config_[name].value = value; }

// Reads the value whatever size the variable was given, unlike SmoothSeekLanding, which ignores
// one that is too small.
std::optional<int> FakeHost::ConfigInt(const std::string& name) const {
  auto found = config_.find(name);
  if (found == config_.end()) return std::nullopt;
  return found->second.value;
}

void FakeHost::RemoveConfigVar(const std::string& name) { config_.erase(name); }

void FakeHost::SetConfigVarSize(const std::string& name, int size) { config_[name].size = size; }

// --- Preview ---------------------------------------------------------------------------------------

void FakeHost::MixPreview(double seconds) {
  for (preview_register_t* preview : activePreviews_) {
    // The time of a skipped block is not made up later, so a preview whose lock is held falls
    // behind by that much.
    if (!TryLockPreview(&preview->cs)) continue;  // the mixer skips a block rather than wait
    auto source = sources_.find(preview->src);
    // A source this host does not know, or one without a sample rate to divide by, leaves the
    // position alone; the lock is still released below.
    if (source != sources_.end() && source->second->wav.sampleRate > 0) {
      const double length = static_cast<double>(source->second->wav.frames) / source->second->wav.sampleRate;
      double position = preview->curpos + seconds;
      // With a length of 4 s, 3.9 s plus 0.3 s gives 4.2 s: a looping preview goes on at 0.2 s,
      // another rests at 4 s. The length test keeps fmod from dividing by zero, which would make
      // the position NaN.
      if (position >= length) position = preview->loop && length > 0.0 ? std::fmod(position, length) : length;
      preview->curpos = position;
    }
    UnlockPreview(&preview->cs);
  }
}

}  // namespace standin
