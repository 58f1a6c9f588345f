/* A program's start-up on every supported C library. The start-up file of the build machine's
 * library passes no initialiser and leaves running the program's constructors to the library,
 * which the older libraries do not do: there the constructors would never run. The older entry is
 * called instead, with an initialiser that runs them as the older start-up files did; newer
 * libraries run a given initialiser in place of their own. Programs only (the linker's --wrap of
 * __libc_start_main, see glibc_baseline.cmake). */
#include <stddef.h>

#define HIDDEN __attribute__((visibility("hidden")))

typedef void (*initialiser)(int, char**, char**);
typedef int (*entry)(int, char**, char**);

extern HIDDEN initialiser __init_array_start[];
extern HIDDEN initialiser __init_array_end[];
extern HIDDEN void _init(void);

int gigbolt_older_start_main(entry main_function, int argc, char** argv, initialiser init, void (*fini)(void),
                             void (*rtld_fini)(void), void* stack_end);
__asm__(".symver gigbolt_older_start_main, __libc_start_main@GLIBC_2.2.5");

static void run_constructors(int argc, char** argv, char** environment) {
  _init();
  const size_t count = (size_t)(__init_array_end - __init_array_start);
  for (size_t i = 0; i < count; ++i) __init_array_start[i](argc, argv, environment);
}

HIDDEN int __wrap___libc_start_main(entry main_function, int argc, char** argv, initialiser init,
                                    void (*fini)(void), void (*rtld_fini)(void), void* stack_end) {
  (void)init;
  return gigbolt_older_start_main(main_function, argc, argv, run_constructors, fini, rtld_fini, stack_end);
}
