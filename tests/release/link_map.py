"""Which components of the toolchain a binary took code from, read from the linker's map: every
archive that gave a member, and every object file loaded. Paths relative to the build tree are the
project's own."""

import os
import re

# The toolchain's files, by name, and the component each belongs to (a title in THIRD-PARTY-NOTICES).
GCC = "GCC runtime libraries"
GLIBC = "GNU C Library start-up files"
MINGW = "MinGW-w64 runtime"
WINPTHREADS = "winpthreads"
COMPONENTS = {
    "libstdc++.a": GCC, "libsupc++.a": GCC, "libgcc.a": GCC, "libgcc_eh.a": GCC, "crtbegin.o": GCC,
    "crtend.o": GCC, "crtbeginS.o": GCC, "crtendS.o": GCC, "crtfastmath.o": GCC,
    "crt1.o": GLIBC, "Scrt1.o": GLIBC, "crti.o": GLIBC, "crtn.o": GLIBC, "libc_nonshared.a": GLIBC,
    "crt2.o": MINGW, "dllcrt2.o": MINGW, "libmingw32.a": MINGW, "libmingwex.a": MINGW, "libmoldname.a": MINGW,
    "libmsvcrt.a": MINGW, "libuuid.a": MINGW,
    "libpthread.a": WINPTHREADS, "libwinpthread.a": WINPTHREADS,
}
# Import libraries of Windows' own DLLs: they hold the calls into the system, no code of their own.
SYSTEM_IMPORTS = {"libkernel32.a", "libuser32.a", "libgdi32.a", "libgdiplus.a", "libole32.a", "liboleaut32.a",
                  "libshell32.a", "libws2_32.a", "libiphlpapi.a", "libmswsock.a", "libcomctl32.a",
                  "libcomdlg32.a", "libadvapi32.a", "libwinspool.a"}


def linked_files(map_text):
    """Absolute paths of the archives members were taken from and of the object files loaded."""
    files = set()
    section = re.search(r"^Archive member included to satisfy reference by file \(symbol\)\n\n(.*?)\n\n",
                        map_text + "\n\n", re.M | re.S)
    members = section.group(1) if section else ""
    files.update(re.findall(r"^(/[^\s(]+\.a)\(", members, re.M))
    files.update(re.findall(r"^LOAD (/\S+\.o)$", map_text, re.M))
    return {os.path.normpath(path) for path in files}


def components(map_text):
    """(components the binary holds code of, toolchain files of no known component)."""
    found = set()
    unknown = set()
    for path in linked_files(map_text):
        name = os.path.basename(path)
        if name in COMPONENTS:
            found.add(COMPONENTS[name])
        elif name not in SYSTEM_IMPORTS:
            unknown.add(path)
    return found, unknown
