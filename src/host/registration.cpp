/*
 * Passes registrations to the host and remembers, in the record's callbacks table, those that can
 * be withdrawn. RegisterCallback marks a table entry only after the host accepts it, and
 * WithdrawCallbacks goes by those marks, so a load refused halfway takes back just what got in.
 * HaveLateHostFunction checks the bound pointers in g_host first and asks the host only when the
 * function is missing there.
 */
#include "host/registration.h"

#include <cstring>
#include <string>

#include "host/host_api.h"

namespace {

// The list macro expands to one comparison per late function; a name outside the list counts as
// unbound.
bool LateHostFunctionBound(const char* name) {
#define GIGBOLT_LATE_BOUND(fn, ret, params) \
  if (std::strcmp(name, #fn) == 0) return g_host.fn != nullptr;
  GIGBOLT_HOST_LATE(GIGBOLT_LATE_BOUND)
#undef GIGBOLT_LATE_BOUND
  return false;
}

}  // namespace

bool RegisterWithHost(HostRecord& host, const char* key, void* info) {
  if (host.info == nullptr || host.info->Register == nullptr) return false;
  return host.info->Register(key, info) != 0;
}

bool RegisterCallback(HostRecord& host, const char* key, void* callback) {
  if (!RegisterWithHost(host, key, callback)) return false;
  for (HostRecord::Withdrawable& entry : host.callbacks) {
    if (std::strcmp(entry.key, key) == 0) {
      entry.callback = callback;
      entry.registered = true;
    }
  }
  return true;
}

void WithdrawCallbacks(HostRecord& host, bool includeActionHook) {
  for (HostRecord::Withdrawable& entry : host.callbacks) {
    if (!entry.registered) continue;
    if (!includeActionHook && std::strcmp(entry.key, "hookcommand") == 0) continue;
    // The host removes a registration when its key comes with a leading minus, so "timer" goes out
    // as "-timer" with the same pointer.
    const std::string key = std::string("-") + entry.key;
    RegisterWithHost(host, key.c_str(), entry.callback);
    entry.registered = false;
    entry.callback = nullptr;
  }
}

bool AddExtensionsMenu(const HostRecord& host) {
  if (!LookUpLateHostFunction(host, "AddExtensionsMainMenu")) return false;
  g_host.AddExtensionsMainMenu();
  return true;
}

bool LookUpLateHostFunction(const HostRecord& host, const char* name) {
  return host.info != nullptr && BindLateHostFunction(host.info->GetFunc, name);
}

bool HaveLateHostFunction(const HostRecord& host, const char* name) {
  return LateHostFunctionBound(name) || LookUpLateHostFunction(host, name);
}
