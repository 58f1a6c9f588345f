/*
 * Menus are native popup menus, and the preview lock is a critical section tried without waiting.
 */
#include <windows.h>

#include "standin/host_os.h"

namespace standin {

void* CreateHostMenu() { return CreatePopupMenu(); }
void DestroyHostMenu(void* menu) {
  if (menu != nullptr) DestroyMenu(static_cast<HMENU>(menu));
}

bool TryLockPreview(HostLock* lock) { return TryEnterCriticalSection(lock) != FALSE; }
void UnlockPreview(HostLock* lock) { LeaveCriticalSection(lock); }

}  // namespace standin
