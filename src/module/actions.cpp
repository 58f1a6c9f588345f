#include "module/actions.h"

#include <charconv>
#include <cstddef>
#include <string>

#include "app/interface_state.h"
#include "app/operations.h"
#include "app/ready_check.h"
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
#include "show/show_state.h"
#include "ui/show_bookend_texts.h"
#include "ui/window_hooks.h"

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

int g_actionCommandIds[kActionCount] = {};
gaccel_register_t g_actionAccels[kActionCount] = {};

namespace {

constexpr const char* kMenuItemText = GIGBOLT_STAGE_NAME;
constexpr const char* kNoPhonePageText =
    GIGBOLT_NAME ": the phone page is not served (another program holds every port it may use)\n";
constexpr const char* kExtensionsMenuId = "Main extensions";

// The host's console may run under any locale; the report reads the same everywhere.
std::string OneDecimal(double value) {
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0.0");
}

const char* YesNo(bool value) { return value ? "YES" : "NO"; }

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

std::string SetlistReport() {
  const Setlist& s = TheShow().setlist;
  std::string text = "\n=== GIGBOLT ===\nSETLIST\n---------------------------\nTotal: ";
  text += std::to_string(s.items.size());
  text += "\nCurrent Index: " + std::to_string(s.currentIndex) + "\n\n";
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    text += std::to_string(i + 1) + ". Region ID: " + std::to_string(s.items[i].regionId);
    if (static_cast<int>(i) == s.currentIndex) text += "  <-- CURRENT";
    text += "\n";
  }
  return text;
}

std::string ShowStateReport() {
  const ShowClock& c = TheShow().clock;
  std::string text = "\n=== SHOW STATE ===\nStatus: ";
  text += ShowStatusName(c.status);
  text += "\nCurrent Index: " + std::to_string(c.currentIndex);
  text += std::string("\nPlaying: ") + YesNo(TheShow().live.playing) + "\n\n";
  text += "Show Duration: " + OneDecimal(c.durationSeconds) + "\n";
  text += "Elapsed: " + OneDecimal(c.elapsedSeconds) + "\n";
  text += "Show Remaining: " + OneDecimal(c.remainingSeconds) + "\n";
  text += "Playback Remaining: " + OneDecimal(c.playbackRemainingSeconds) + "\n";
  text += std::string("Has Delay: ") + YesNo(c.hasDelay) + "\n";
  text += "Delay: " + OneDecimal(c.delaySeconds) + "\n==================\n";
  return text;
}

int ShowWindowCommandId() { return g_actionCommandIds[static_cast<int>(ActionId::ShowWindow)]; }
int OpenPhonePageCommandId() { return g_actionCommandIds[static_cast<int>(ActionId::OpenPhonePage)]; }

std::string LocalPhonePageAddress() {
  const ModuleState* module = LoadedModule();
  const int port = module != nullptr ? module->remote.Server().PagePort() : 0;
  return port > 0 ? "http://localhost:" + std::to_string(port) + "/" : std::string();
}

namespace {

// The page runs the whole show from this computer's own browser, which is how the build without a
// window is used; it says on the host's console when there is no page to open.
void OpenPhonePageHere() {
  const std::string address = LocalPhonePageAddress();
  if (address.empty() || !platform::OpenInBrowser(address))
    PrintToHostConsole(address.empty()
                           ? std::string(kNoPhonePageText)
                           : GIGBOLT_NAME ": no web browser could be started for " + address + "\n");
}

}  // namespace

bool ActionHook(int command, int flag) {
  (void)flag;
  InCallback inCallback;
  if (command == 0) return false;  // 0 is what an unregistered action holds
  std::size_t index = 0;
  while (index < kActionCount && g_actionCommandIds[index] != command) ++index;
  if (index == kActionCount) return false;
  TheInterface().actionPerformed = true;
  switch (static_cast<ActionId>(index)) {
    case ActionId::ShowWindow:
      ShowOrToggleWindow();
      break;
    case ActionId::ShowSetlist:
      PrintToHostConsole(SetlistReport());
      break;
    case ActionId::EnginePlayCurrent:
      PlayCurrent();
      break;
    case ActionId::EnginePlayNext:
      PlayNext();
      break;
    case ActionId::EngineStop:
      StopEngine();
      break;
    case ActionId::StartShow:
      StartShow();
      break;
    case ActionId::EndShow:
      EndShow();
      break;
    case ActionId::ShowState:
      PrintToHostConsole(ShowStateReport());
      break;
    case ActionId::OpenPhonePage:
      OpenPhonePageHere();
      break;
    case ActionId::ReadyCheck:
      RereadReadyCheck();
      PrintToHostConsole(ReadyCheckReport(TheInterface().ready.lines));
      break;
    case ActionId::FixReadyCheck: {
      const ReadyFixRefusal refusal = FixAllReadyIssues();
      PrintToHostConsole(refusal ? "\n" + *refusal + "\n" : ReadyCheckReport(TheInterface().ready.lines));
      break;
    }
  }
  // The engine actions change what the live page shows, as a click would.
  const Outcome outcome = FollowShowChanges();
  RedrawFromState();
  ShowOutcome(outcome);
  return true;
}

void MenuHook(const char* menuId, void* menu, int flag) {
  InCallback inCallback;
  const int command = ShowWindowCommandId();
  if (menuId == nullptr || !EqualsIgnoringCase(menuId, kExtensionsMenuId) || menu == nullptr || flag != 0 ||
      command <= 0)
    return;
  const int count = platform::MenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (platform::MenuItemCommand(menu, i) == command) return;
  platform::AppendMenuText(menu, command, kMenuItemText);
  if (OpenPhonePageCommandId() > 0)
    platform::AppendMenuText(menu, OpenPhonePageCommandId(),
                             kActions[static_cast<int>(ActionId::OpenPhonePage)].description);
}
