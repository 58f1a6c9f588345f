// The module's host actions, the action hook and the Extensions-menu hook.
#pragma once

#include <cstddef>
#include <string>

#include "host/host_abi.h"

class ModuleState;
struct ShowState;

enum class ActionId : int {
  ShowWindow = 0,
  ShowSetlist,
  EnginePlayCurrent,
  EnginePlayNext,
  EngineStop,
  StartShow,
  EndShow,
  ShowState,
  OpenPhonePage,
  ReadyCheck,
  FixReadyCheck,
};

constexpr std::size_t kActionCount = 11;

struct ActionInfo {
  const char* idString;
  const char* description;
};

// In registration order.
extern const ActionInfo kActions[kActionCount];

// Command numbers the host gave the actions at registration; 0 while not registered.
struct ActionCommands {
  int ids[kActionCount] = {};

  int Of(ActionId action) const { return ids[static_cast<std::size_t>(action)]; }
};

// Registers every action with the host (its command number and its key-binding record), and the menu
// hook with the Extensions menu after the first; false at the first refusal.
bool RegisterActions(ModuleState& module);

// The address this computer's browser opens the phone page at ("" while the page is not served).
std::string LocalPhonePageAddress();

// The texts the two report actions print on the host's console.
std::string SetlistReport(const ShowState& show);
std::string ShowStateReport(const ShowState& show);

// "hookcommand": true when `command` is one of the module's actions.
bool ActionHook(int command, int flag);
// "hookcustommenu": adds the "KESTRYL" item and the phone page's item to the Extensions menu.
void MenuHook(const char* menuId, void* menu, int flag);
