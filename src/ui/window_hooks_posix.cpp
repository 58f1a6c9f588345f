// The native module has no window: there is nothing to show, and what changed is forgotten.
#include "app/app_state.h"
#include "app/interface_state.h"
#include "ui/window_hooks.h"

void ShowOrToggleWindow() {}
void DestroyInterface() {}
bool WindowExists() { return false; }
void* WindowKeyHook() { return nullptr; }
void ShowRefusal(const Refusal&) {}
void RedrawFromState() { TheApp().ui.changed = ViewChanges{}; }
