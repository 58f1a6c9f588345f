// What the module registered with the host, so that unload and a refused load withdraw exactly that.
#pragma once

#include "host/host_abi.h"

// The record of the current load; null when not loaded.
extern reaper_plugin_info_t* g_hostRecord;

// Registers through the held record; false when refused or no record is held.
bool RegisterWithHost(const char* key, void* info);

// Registers one of the callbacks the host can withdraw ("timer", "hookcustommenu", "hookcommand", and
// the key hook's record as "accelerator"),
// remembering it so that WithdrawCallbacks can remove it again.
bool RegisterCallback(const char* key, void* callback);

// Withdraws the timer, the menu hook and the key hook (and, when `includeActionHook`, the action hook).
void WithdrawCallbacks(bool includeActionHook);

// Asks the host to show its Extensions menu, where the menu hook adds the module's item; false when
// the host cannot.
bool AddExtensionsMenu();
