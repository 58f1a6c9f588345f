// The lock inside records the module hands to the host (a critical section on Windows, a mutex
// elsewhere). The module creates and destroys it; the host takes it while it reads the record.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#ifdef _WIN32
using HostLock = CRITICAL_SECTION;
#else
using HostLock = pthread_mutex_t;
#endif

namespace platform {

// False when the system could not create the lock.
bool InitHostLock(HostLock& lock);
void DestroyHostLock(HostLock& lock);

}  // namespace platform
