/*
 * Implements HostLock as a critical section, whose initialiser returns no result to check.
 */
#include "platform/host_lock.h"

namespace platform {

bool InitHostLock(HostLock& lock) {
  InitializeCriticalSection(&lock);
  return true;
}

void DestroyHostLock(HostLock& lock) { DeleteCriticalSection(&lock); }

}  // namespace platform
