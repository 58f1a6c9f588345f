// The lock inside records the module hands to the host (a critical section on Windows, a mutex
// elsewhere). The module creates and destroys it; the host takes it while it reads the record.
#pragma once

#include "host/host_abi.h"

namespace platform {

// False when the system could not create the lock.
bool InitHostLock(HostLock& lock);
void DestroyHostLock(HostLock& lock);

}  // namespace platform
