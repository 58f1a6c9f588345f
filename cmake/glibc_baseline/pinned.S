/* Functions whose newest version in the build machine's C library is newer than the oldest system
 * the Linux binaries support: every call goes to the older version of the same function, which the
 * library still carries. Each stub is the target of the linker's --wrap for that name, so the
 * references inside the statically linked C++ runtime are redirected too. The table of names is in
 * glibc_baseline.cmake and must name the same functions. */

.macro pinned name, version
  .globl __wrap_\name
  .hidden __wrap_\name
  .type __wrap_\name, @function
__wrap_\name:
  jmp gigbolt_pinned_\name@PLT
  .size __wrap_\name, . - __wrap_\name
  .symver gigbolt_pinned_\name, \name@\version
.endm

  .text
  pinned exp, GLIBC_2.2.5
  pinned hypot, GLIBC_2.2.5
  pinned pthread_create, GLIBC_2.2.5
  pinned pthread_detach, GLIBC_2.2.5
  pinned pthread_join, GLIBC_2.2.5
  pinned pthread_sigmask, GLIBC_2.2.5
  pinned pthread_condattr_setclock, GLIBC_2.3.3
  pinned pthread_once, GLIBC_2.2.5
  pinned pthread_key_create, GLIBC_2.2.5
  pinned __pthread_key_create, GLIBC_2.2.5
  pinned pthread_key_delete, GLIBC_2.2.5
  pinned pthread_getspecific, GLIBC_2.2.5
  pinned pthread_setspecific, GLIBC_2.2.5
  pinned pthread_rwlock_rdlock, GLIBC_2.2.5
  pinned pthread_rwlock_wrlock, GLIBC_2.2.5
  pinned pthread_rwlock_unlock, GLIBC_2.2.5

  .section .note.GNU-stack, "", @progbits
