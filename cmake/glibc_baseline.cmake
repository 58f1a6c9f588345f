# The Linux binaries people install (the module and gigbolt-remote) run on every system from glibc
# 2.28 on, whatever newer system builds them: the C++ and GCC runtimes are linked in, and every call
# whose newest version in the build machine's C library is newer than 2.28 goes to an older version
# or to a replacement built from older functions (glibc_baseline/). The release test reads the
# symbol versions of both binaries and fails on a newer one; a new name there goes into one of the
# lists below and its stub into pinned.S or newer.c.
# The shipped binaries are built by GCC; the sanitizer and fuzz builds (clang, with their own runtimes
# intercepting the threads calls) keep the usual linking.
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(GIGBOLT_GLIBC_BASELINE ON)
  enable_language(ASM)
else()
  set(GIGBOLT_GLIBC_BASELINE OFF)
endif()

# Called at an older version that the library still carries (pinned.S).
set(GIGBOLT_GLIBC_PINNED exp hypot pthread_create pthread_detach pthread_join pthread_sigmask
    pthread_condattr_setclock pthread_once pthread_key_create __pthread_key_create pthread_key_delete
    pthread_getspecific pthread_setspecific pthread_rwlock_rdlock pthread_rwlock_wrlock pthread_rwlock_unlock)
# Not in the older libraries at all (newer.c).
set(GIGBOLT_GLIBC_REPLACED __libc_single_threaded _dl_find_object arc4random)

# gigbolt_glibc_baseline(TARGET): TARGET (a shared library or a program) loads on glibc 2.28 and
# later. Nothing to do for Windows or the clang builds.
function(gigbolt_glibc_baseline target)
  if(NOT GIGBOLT_GLIBC_BASELINE)
    return()
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/cmake/glibc_baseline)
  set(wrapped ${GIGBOLT_GLIBC_PINNED} ${GIGBOLT_GLIBC_REPLACED})
  # Object files, not an archive: the runtime refers to some of these names weakly, and a weak
  # reference would not pull a stub out of an archive.
  target_sources(${target} PRIVATE ${dir}/pinned.S ${dir}/newer.c)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${dir}/start_main.c)
    list(APPEND wrapped __libc_start_main)
  endif()
  list(TRANSFORM wrapped PREPEND "-Wl,--wrap=")
  # The threads functions live in libpthread before glibc 2.34: name it, so that it is loaded there.
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc ${wrapped}
                      -Wl,--push-state,--no-as-needed -l:libpthread.so.0 -Wl,--pop-state)
endfunction()

# gigbolt_link_map(TARGET): the linker writes TARGET's map beside it, TARGET.linkmap, naming every
# archive member it took in (the release checks that each component linked in has its notice).
function(gigbolt_link_map target)
  target_link_options(${target} PRIVATE -Wl,-Map=${CMAKE_BINARY_DIR}/${target}.linkmap)
endfunction()
