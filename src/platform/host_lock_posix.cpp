/*
 * Implements HostLock as a pthread mutex with default attributes.
 */
#include "platform/host_lock.h"

namespace platform {

bool InitHostLock(HostLock& lock) { return pthread_mutex_init(&lock, nullptr) == 0; }

void DestroyHostLock(HostLock& lock) { pthread_mutex_destroy(&lock); }

}  // namespace platform
