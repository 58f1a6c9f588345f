// The module's host actions, the action hook and the Extensions-menu hook.
#pragma once

#include <cstddef>
#include <string>

#include "host/host_abi.h"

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
extern int g_actionCommandIds[kActionCount];
// The key-binding records handed to the host; the host may read them for the module's lifetime.
extern gaccel_register_t g_actionAccels[kActionCount];

int ShowWindowCommandId();
int OpenPhonePageCommandId();

// The address this computer's browser opens the phone page at ("" while the page is not served).
std::string LocalPhonePageAddress();

// The texts the two report actions print on the host's console.
std::string SetlistReport();
std::string ShowStateReport();

// "hookcommand": true when `command` is one of the module's actions.
bool ActionHook(int command, int flag);
// "hookcustommenu": adds the "KESTRYL" item and the phone page's item to the Extensions menu.
void MenuHook(const char* menuId, void* menu, int flag);
