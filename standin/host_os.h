// The few system objects the stand-in host owns on the module's behalf: its menus (a MenuModel where
// there is no native menu system, a real popup menu on Windows) and the preview record's lock.
#pragma once

#include "host/host_abi.h"

namespace standin {

void* CreateHostMenu();
void DestroyHostMenu(void* menu);

// The host takes the record's lock the way its mixer does; false when the lock is held elsewhere.
bool TryLockPreview(HostLock* lock);
void UnlockPreview(HostLock* lock);

}  // namespace standin
