// What the module registered with the host, so that unload and a refused load withdraw exactly that.
#pragma once

#include <cstddef>

#include "host/host_abi.h"

// One load's record from the host, and the callbacks registered through it. The module's state keeps
// it from the load to the unload; whatever registers is given it.
struct HostRecord {
  struct Withdrawable {
    const char* key;
    void* callback;
    bool registered;
  };
  static constexpr std::size_t kWithdrawableCount = 4;

  explicit HostRecord(reaper_plugin_info_t* record) : info(record) {}
  HostRecord(const HostRecord&) = delete;
  HostRecord& operator=(const HostRecord&) = delete;

  reaper_plugin_info_t* info;
  // Order of withdrawal: timer first, so no tick runs while the rest goes.
  Withdrawable callbacks[kWithdrawableCount] = {
      {"timer", nullptr, false},
      {"hookcustommenu", nullptr, false},
      {"hookcommand", nullptr, false},
      {"accelerator", nullptr, false},
  };
};

// A callback of the module as the registration function takes it.
template <typename Fn>
void* AsHostPointer(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// Registers through the record; false when refused or the record has no registration function.
bool RegisterWithHost(HostRecord& host, const char* key, void* info);

// Registers one of the callbacks the host can withdraw ("timer", "hookcustommenu", "hookcommand", and
// the key hook's record as "accelerator"), remembering it so that WithdrawCallbacks can remove it again.
bool RegisterCallback(HostRecord& host, const char* key, void* callback);

// Withdraws the timer, the menu hook and the key hook (and, when `includeActionHook`, the action hook).
void WithdrawCallbacks(HostRecord& host, bool includeActionHook);

// Asks the host to show its Extensions menu, where the menu hook adds the module's item; false when
// the host cannot.
bool AddExtensionsMenu(const HostRecord& host);

// Looks up one of the host's functions that are looked up after the load (see host_api.h) through the
// record's lookup function; true when the host has it.
bool LookUpLateHostFunction(const HostRecord& host, const char* name);
// True when that function is bound already, or the host has it now (it is looked up only while it is
// missing).
bool HaveLateHostFunction(const HostRecord& host, const char* name);
