/*
 * Menus are heap-allocated models passed as untyped pointers, and the preview lock is a mutex
 * tried without waiting.
 */
#include "platform/menu.h"
#include "standin/host_os.h"

namespace standin {

void* CreateHostMenu() { return new platform::MenuModel(); }
void DestroyHostMenu(void* menu) { delete static_cast<platform::MenuModel*>(menu); }

bool TryLockPreview(HostLock* lock) { return pthread_mutex_trylock(lock) == 0; }
void UnlockPreview(HostLock* lock) { pthread_mutex_unlock(lock); }

}  // namespace standin
