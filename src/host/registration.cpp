#include "host/registration.h"

#include <cstring>
#include <string>

#include "host/host_api.h"

reaper_plugin_info_t* g_hostRecord = nullptr;

namespace {

struct Withdrawable {
  const char* key;
  void* callback;
  bool registered;
};

// Order of withdrawal: timer first, so no tick runs while the rest goes.
Withdrawable g_callbacks[] = {
    {"timer", nullptr, false},
    {"hookcustommenu", nullptr, false},
    {"hookcommand", nullptr, false},
    {"accelerator", nullptr, false},
};

}  // namespace

bool RegisterWithHost(const char* key, void* info) {
  if (g_hostRecord == nullptr || g_hostRecord->Register == nullptr) return false;
  return g_hostRecord->Register(key, info) != 0;
}

bool RegisterCallback(const char* key, void* callback) {
  if (!RegisterWithHost(key, callback)) return false;
  for (Withdrawable& entry : g_callbacks) {
    if (std::strcmp(entry.key, key) == 0) {
      entry.callback = callback;
      entry.registered = true;
    }
  }
  return true;
}

void WithdrawCallbacks(bool includeActionHook) {
  for (Withdrawable& entry : g_callbacks) {
    if (!entry.registered) continue;
    if (!includeActionHook && std::strcmp(entry.key, "hookcommand") == 0) continue;
    const std::string key = std::string("-") + entry.key;
    RegisterWithHost(key.c_str(), entry.callback);
    entry.registered = false;
    entry.callback = nullptr;
  }
}

bool AddExtensionsMenu() {
  if (g_hostRecord == nullptr || !BindLateHostFunction(g_hostRecord->GetFunc, "AddExtensionsMainMenu"))
    return false;
  g_host.AddExtensionsMainMenu();
  return true;
}
