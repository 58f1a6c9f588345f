/*
 * Registers the module's actions with the host and answers when the host runs one or builds its
 * Extensions menu. RegisterActions stores the command number received for each row of kActions;
 * ActionHook finds an incoming command among those numbers and takes its position as the ActionId,
 * while MenuHook uses the numbers as menu commands. The table, the stored numbers and the enum
 * therefore share one order. Both hooks reach the state through LoadedModule and do nothing while
 * it is null. An action works on the app state first, and ActionHook then brings the window up to
 * date.
 */
#include "module/actions.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/ready_check.h"
#include "host/registration.h"
#include "module/callbacks.h"
#include "module/entry.h"
#include "module/module_state.h"
#include "platform/browser.h"
#include "platform/menu.h"
#include "platform/product_names.h"
#include "project/console.h"
#include "show/live_engine.h"
#include "show/setlist.h"
#include "show/show_clock.h"
#include "show/show_controller.h"
#include "show/show_state.h"
#include "ui/show_bookend_texts.h"
#include "ui/window_hooks.h"

// Row i belongs to the ActionId of value i, so a new action needs its row at the position of its
// enumerator, and kActionCount raised with it.
const ActionInfo kActions[kActionCount] = {
    {GIGBOLT_NAME "_ShowWindow", GIGBOLT_STAGE_NAME ": Show/Hide Window"},
    {GIGBOLT_NAME "_ShowSetlist", GIGBOLT_NAME ": Show Setlist"},
    {GIGBOLT_NAME "_EnginePlayCurrent", GIGBOLT_NAME ": Engine Play Current"},
    {GIGBOLT_NAME "_EnginePlayNext", GIGBOLT_NAME ": Engine Play Next"},
    {GIGBOLT_NAME "_EngineStop", GIGBOLT_NAME ": Engine Stop"},
    {GIGBOLT_NAME "_StartShow", GIGBOLT_NAME ": Start Show"},
    {GIGBOLT_NAME "_EndShow", GIGBOLT_NAME ": End Show"},
    {GIGBOLT_NAME "_ShowState", GIGBOLT_NAME ": Show State"},
    {GIGBOLT_NAME "_OpenPhonePage", GIGBOLT_NAME ": Open the phone page on this computer"},
    {GIGBOLT_NAME "_ReadyCheck", GIGBOLT_NAME ": Ready Check"},
    {GIGBOLT_NAME "_FixReadyCheck", GIGBOLT_NAME ": Fix Everything The Ready Check Lists"},
};

namespace {

// The key-binding records handed to the host. The host is not asked to forget them at unload and may
// read them until the module's binary goes, so they outlive every load's state; a later load writes
// them afresh.
gaccel_register_t g_actionAccels[kActionCount] = {};

constexpr const char* kMenuItemText = GIGBOLT_STAGE_NAME;
constexpr const char* kNoPhonePageText =
    GIGBOLT_NAME ": the phone page is not served (another program holds every port it may use)\n";
constexpr const char* kExtensionsMenuId = "Main extensions";

// The host's console may run under any locale; the report reads the same everywhere.
std::string OneDecimal(double value) {
  // Room for the longest double in fixed notation: a sign, 309 digits, the point and one decimal
  // make 312 characters.
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0.0");
}

const char* YesNo(bool value) { return value ? "YES" : "NO"; }

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  // The loop stops at the end of the shorter text, and the two are equal only if both ended there:
  // "Main" does not match "Main extensions".
  return *a == *b;
}

}  // namespace

std::string SetlistReport(const ShowState& show) {
  const Setlist& s = show.setlist;
  std::string text = "\n=== GIGBOLT ===\nSETLIST\n---------------------------\nTotal: ";
  text += std::to_string(s.items.size());
  text += "\nCurrent Index: " + std::to_string(s.currentIndex) + "\n\n";
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    // Rows count from 1 but currentIndex from 0, so an index of 1 marks row 2 and -1 marks none.
    text += std::to_string(i + 1) + ". Region ID: " + std::to_string(s.items[i].regionId);
    if (static_cast<int>(i) == s.currentIndex) text += "  <-- CURRENT";
    text += "\n";
  }
  return text;
}

std::string ShowStateReport(const ShowState& show) {
  const ShowClock& c = show.clock;
  std::string text = "\n=== SHOW STATE ===\nStatus: ";
  text += ShowStatusName(c.status);
  text += "\nCurrent Index: " + std::to_string(c.currentIndex);
  text += std::string("\nPlaying: ") + YesNo(show.live.playing) + "\n\n";
  text += "Show Duration: " + OneDecimal(c.durationSeconds) + "\n";
  text += "Elapsed: " + OneDecimal(c.elapsedSeconds) + "\n";
  text += "Show Remaining: " + OneDecimal(c.remainingSeconds) + "\n";
  text += "Playback Remaining: " + OneDecimal(c.playbackRemainingSeconds) + "\n";
  text += std::string("Has Delay: ") + YesNo(c.hasDelay) + "\n";
  text += "Delay: " + OneDecimal(c.delaySeconds) + "\n==================\n";
  return text;
}

// A refusal returns at once and undoes nothing here; Load then calls RefuseLoad, which withdraws
// the callbacks registered so far.
bool RegisterActions(ModuleState& module) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const int id = module.host.info->Register("command_id", const_cast<char*>(kActions[i].idString));
    if (id == 0) return false;
    module.actions.ids[i] = id;
    gaccel_register_t& accel = g_actionAccels[i];
    // No key and no modifiers: the action reaches the host without a default shortcut.
    accel.accel.fVirt = 0;
    accel.accel.key = 0;
    accel.accel.cmd = static_cast<std::uint16_t>(id);
    accel.desc = kActions[i].description;
    if (!RegisterWithHost(module.host, "gaccel", &accel)) return false;
    // The menu hook goes in as soon as ShowWindow, action 0, has its number, because MenuHook adds
    // nothing while that number is 0.
    if (i == 0) {
      if (!RegisterCallback(module.host, "hookcustommenu", AsHostPointer(&MenuHook))) return false;
      if (!AddExtensionsMenu(module.host)) return false;
    }
  }
  return true;
}

std::string LocalPhonePageAddress() {
  const ModuleState* module = LoadedModule();
  // Port 0 covers both no loaded module and no served page; either gives the empty string that
  // OpenPhonePageHere tests for.
  const int port = module != nullptr ? module->remote.Server().PagePort() : 0;
  return port > 0 ? "http://localhost:" + std::to_string(port) + "/" : std::string();
}

namespace {

// The page runs the whole show from this computer's own browser, which is how the build without a
// window is used; it says on the host's console when there is no page to open.
void OpenPhonePageHere() {
  const std::string address = LocalPhonePageAddress();
  // An empty address ends the test before a browser is tried, and the message then tells the two
  // failures apart.
  if (address.empty() || !platform::OpenInBrowser(address))
    PrintToHostConsole(address.empty()
                           ? std::string(kNoPhonePageText)
                           : GIGBOLT_NAME ": no web browser could be started for " + address + "\n");
}

void PerformAction(ModuleState& module, ActionId action) {
  AppState& app = module.app;
  switch (action) {
    case ActionId::ShowWindow:
      module.window.ShowOrToggle(app);
      break;
    case ActionId::ShowSetlist:
      PrintToHostConsole(SetlistReport(app.show));
      break;
    case ActionId::EnginePlayCurrent:
      PlayCurrent(app.show);
      break;
    case ActionId::EnginePlayNext:
      PlayNext(app.show);
      break;
    case ActionId::EngineStop:
      StopEngine(app.show);
      break;
    case ActionId::StartShow:
      StartShow(app.show);
      break;
    case ActionId::EndShow:
      EndShow(app.show);
      break;
    case ActionId::ShowState:
      PrintToHostConsole(ShowStateReport(app.show));
      break;
    case ActionId::OpenPhonePage:
      OpenPhonePageHere();
      break;
    case ActionId::ReadyCheck:
      RereadReadyCheck(app);
      PrintToHostConsole(ReadyCheckReport(app.ui.ready.lines));
      break;
    case ActionId::FixReadyCheck: {
      const ReadyFixRefusal refusal = FixAllReadyIssues(app);
      // A refusal prints its own text in place of the report; otherwise the lines are printed as
      // they stand after the fixes.
      PrintToHostConsole(refusal ? "\n" + *refusal + "\n" : ReadyCheckReport(app.ui.ready.lines));
      break;
    }
  }
}

}  // namespace

bool ActionHook(int command, int flag) {
  (void)flag;
  ModuleState* module = LoadedModule();
  if (module == nullptr) return false;
  // Made after the null check because the counter lives in the module. While it is held,
  // PerformArrivedCommands returns at once, so a phone's command cannot run in the middle of an
  // action.
  InCallback inCallback(module->callbacks);
  if (command == 0) return false;  // 0 is what an unregistered action holds
  std::size_t index = 0;
  while (index < kActionCount && module->actions.ids[index] != command) ++index;
  if (index == kActionCount) return false;
  AppState& app = module->app;
  app.ui.actionPerformed = true;
  // The position found is the action itself: a match at ids[2] performs EnginePlayCurrent.
  PerformAction(*module, static_cast<ActionId>(index));
  // The engine actions change what the live page shows, as a click would.
  const Outcome outcome = FollowShowChanges(app);
  // These steps follow whichever action ran, so a case in PerformAction need not redraw the window
  // itself.
  module->window.RedrawFromState(app);
  module->window.ShowOutcome(outcome);
  return true;
}

void MenuHook(const char* menuId, void* menu, int flag) {
  ModuleState* module = LoadedModule();
  if (module == nullptr) return;
  InCallback inCallback(module->callbacks);
  const int command = module->actions.Of(ActionId::ShowWindow);
  // Other menus, calls with a nonzero flag and calls made before ShowWindow has its number leave
  // the menu as it is.
  if (menuId == nullptr || !EqualsIgnoringCase(menuId, kExtensionsMenuId) || menu == nullptr || flag != 0 ||
      command <= 0)
    return;
  const int count = platform::MenuItemCount(menu);
  // The window's item being there already means an earlier call filled this menu, so a repeated
  // call adds no duplicates.
  for (int i = 0; i < count; ++i)
    if (platform::MenuItemCommand(menu, i) == command) return;
  platform::AppendMenuText(menu, command, kMenuItemText);
  const int phonePage = module->actions.Of(ActionId::OpenPhonePage);
  // The number is 0 until registration reaches this action, and ActionHook turns command 0 away,
  // so such an item would do nothing.
  if (phonePage > 0)
    platform::AppendMenuText(menu, phonePage,
                             kActions[static_cast<int>(ActionId::OpenPhonePage)].description);
}
