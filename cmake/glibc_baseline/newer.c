/* What the statically linked C++ and GCC runtimes use of the C library and which the oldest
 * supported systems do not have at all: each is built here from what they do have. Each definition
 * is the target of the linker's --wrap for that name (see glibc_baseline.cmake). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/random.h>
#include <unistd.h>

#define HIDDEN __attribute__((visibility("hidden")))

/* Zero: the process may run several threads (a module always can), so the runtime keeps its
 * reference counts atomic. */
HIDDEN char __wrap___libc_single_threaded = 0;

/* The record the unwinder fills in to find the exception tables of the code at an address; the
 * layout of the C library's own on x86-64. */
struct found_object {
  unsigned long long flags;
  void* map_start;
  void* map_end;
  void* link_map;
  void* eh_frame;
  unsigned long long reserved[7];
};

struct search {
  uintptr_t address;
  struct found_object* result;
  int found;
};

static int look_in_object(struct dl_phdr_info* info, size_t size, void* data) {
  struct search* search = data;
  (void)size;
  uintptr_t start = UINTPTR_MAX;
  uintptr_t end = 0;
  int contains = 0;
  const ElfW(Phdr)* frame_header = NULL;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)* segment = &info->dlpi_phdr[i];
    if (segment->p_type == PT_GNU_EH_FRAME) frame_header = segment;
    if (segment->p_type != PT_LOAD) continue;
    const uintptr_t low = info->dlpi_addr + segment->p_vaddr;
    const uintptr_t high = low + segment->p_memsz;
    if (low < start) start = low;
    if (high > end) end = high;
    if (search->address >= low && search->address < high) contains = 1;
  }
  if (!contains) return 0;
  struct found_object* result = search->result;
  result->flags = 0;
  result->map_start = (void*)start;
  result->map_end = (void*)end;
  result->link_map = NULL;
  result->eh_frame = frame_header ? (void*)(info->dlpi_addr + frame_header->p_vaddr) : NULL;
  search->found = 1;
  return 1;
}

/* 0 with `result` filled in when a loaded object holds `address`, -1 otherwise. */
HIDDEN int __wrap__dl_find_object(void* address, struct found_object* result) {
  struct search search = {(uintptr_t)address, result, 0};
  dl_iterate_phdr(look_in_object, &search);
  return search.found ? 0 : -1;
}

/* Four random bytes from the kernel; a process that cannot have them stops, as the C library's
 * own function does. */
HIDDEN uint32_t __wrap_arc4random(void) {
  uint32_t value;
  size_t have = 0;
  while (have < sizeof value) {
    const ssize_t got = getrandom((char*)&value + have, sizeof value - have, 0);
    if (got > 0) {
      have += (size_t)got;
    } else if (got < 0 && errno == ENOSYS) {
      break;
    } else if (got < 0 && errno != EINTR) {
      abort();
    }
  }
  if (have == sizeof value) return value;
  /* Kernels before 3.17 have no getrandom. */
  const int device = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (device < 0) abort();
  while (have < sizeof value) {
    const ssize_t got = read(device, (char*)&value + have, sizeof value - have);
    if (got > 0) {
      have += (size_t)got;
    } else if (got == 0 || errno != EINTR) {
      abort();
    }
  }
  close(device);
  return value;
}
