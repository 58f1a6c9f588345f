// The native module has no window: every window step is skipped.
#include "ui/window_hooks.h"

void ShowOrToggleWindow() {}
void DestroyInterface() {}
bool WindowExists() { return false; }
void ShowWindowMessage(const char*, const char*, MessageIcon) {}
void WindowEnterPage(Page) {}
void WindowRefreshFromEngine() {}
void LayoutPage() {}
void LayoutAndRepaint() {}
void InvalidateWindow(bool) {}
void RefreshLiveList() {}
void InvalidateLiveList(bool) {}
void RefreshSetupPage() {}
void UpdateExceedWarning() {}
void RefreshPractiseChoices() {}
void UpdatePractiseStatus(double, bool, bool) {}
void SyncOptionChecks() {}
void SyncLoopButton() {}
void SyncPreCountButtons() {}
void SyncAutoStartControls() {}
bool SelectPractiseStartEntry(int) { return false; }
bool SelectPractiseStopEntry(int) { return false; }
void SelectRateEntry(int) {}
