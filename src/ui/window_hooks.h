// The seam between the portable interface state and the window. Every hook does nothing (or reports
// false) while no window exists; without a window build (the native module) they never do anything.
#pragma once

#include <vector>

#include "app/interface_state.h"
#include "project/tracks.h"

enum class MessageIcon { Warning, Error };

// Window lifetime (the show/hide action, "HIDE PLUGIN INTERFACE", the remote's close command).
void ShowOrToggleWindow();
void DestroyInterface();
bool WindowExists();

// A message box over the window; nothing happens while there is none, or while messages are silenced.
void ShowWindowMessage(const char* text, const char* title, MessageIcon icon);

// While one of these lives, ShowWindowMessage shows nothing. A remote command runs under one: the
// person who sent it is at the phone, and a box would only block the host's screen on stage.
// Kept in silent_messages.cpp for every build; the window's ShowWindowMessage asks WindowMessagesSilenced.
class ScopedSilentMessages {
 public:
  ScopedSilentMessages();
  ~ScopedSilentMessages();
  ScopedSilentMessages(const ScopedSilentMessages&) = delete;
  ScopedSilentMessages& operator=(const ScopedSilentMessages&) = delete;
};
bool WindowMessagesSilenced();

// The window steps of a page transition, run after the state changed.
void WindowEnterPage(Page page);
// The window steps of the per-tick refresh, run after the snapshot was copied.
void WindowRefreshFromEngine();

void LayoutPage();
// LayoutPage, then invalidate the window without erasing and update it at once.
void LayoutAndRepaint();
void InvalidateWindow(bool erase);
void RefreshLiveList();
// Invalidates the live list without erasing; `update` repaints it at once.
void InvalidateLiveList(bool update);
void RefreshSetupPage();
void UpdateExceedWarning();
void RefreshPractiseChoices();
// Practise controls and the reached marker; a count-in belongs to the active run, so `active` covers it.
void UpdatePractiseStatus(double position, bool active, bool playing);

// Control state that follows settings changed from outside the window (remote commands, resets).
void SyncOptionChecks();
void SyncLoopButton();
void SyncPreCountButtons();
// Check box and hour/minute combos from the auto-start settings (enabled state and selection).
void SyncAutoStartControls();
// Selects the chooser entry whose item data equals `choice`; false when there is none.
bool SelectPractiseStartEntry(int choice);
bool SelectPractiseStopEntry(int choice);
void SelectRateEntry(int index);
