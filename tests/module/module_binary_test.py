#!/usr/bin/env python3
"""The built module exports only its entry point and, on Windows, imports only system DLLs and
carries the project's version where Explorer shows it."""
import argparse
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from pe_version import check_version  # noqa: E402

SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "gdiplus.dll", "ole32.dll", "oleaut32.dll",
    "shell32.dll", "ws2_32.dll", "msvcrt.dll", "advapi32.dll", "comctl32.dll", "shlwapi.dll",
    "comdlg32.dll", "uxtheme.dll", "winmm.dll", "imm32.dll", "version.dll", "iphlpapi.dll", "mswsock.dll",
}

ARGS = None


def windows_tables(path):
    out = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], check=True,
                         capture_output=True, text=True).stdout
    imports = [m.group(1) for m in re.finditer(r"^\s*DLL Name:\s*(\S+)", out, re.M)]
    exports = []
    in_names = False
    for line in out.splitlines():
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_names = True
            continue
        if in_names:
            m = re.match(r"^\s*\[\s*\d+\]\s+(\S+)\s*$", line)
            if m:
                exports.append(m.group(1))
            elif line.strip() == "" and exports:
                in_names = False
    return exports, imports


def native_exports(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], check=True,
                         capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] in ("T", "W", "D", "B", "V", "i", "u"):
            names.append(parts[2])
    return names


class ModuleBinary(unittest.TestCase):
    def test_exports_exactly_the_entry_point(self):
        if ARGS.platform == "windows":
            exports, _ = windows_tables(f"{ARGS.build_dir}/reaper_Gigbolt.dll")
        else:
            exports = native_exports(f"{ARGS.build_dir}/reaper_Gigbolt.so")
        self.assertEqual(exports, ["ReaperPluginEntry"])

    def test_imports_only_windows_system_dlls(self):
        if ARGS.platform != "windows":
            self.skipTest("Windows module only")
        _, imports = windows_tables(f"{ARGS.build_dir}/reaper_Gigbolt.dll")
        self.assertIn("kernel32.dll", [i.lower() for i in imports])
        foreign = [i for i in imports if i.lower() not in SYSTEM_DLLS]
        self.assertEqual(foreign, [], "the module must carry its runtimes inside")

    def test_windows_binaries_carry_the_project_version(self):
        if ARGS.platform != "windows":
            self.skipTest("Windows binaries only")
        with open(os.path.join(ARGS.build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
            version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache.read(), re.M).group(1)
        for name in ("reaper_Gigbolt.dll", "gigbolt-remote.exe"):
            self.assertEqual(check_version(os.path.join(ARGS.build_dir, name), version), [], name)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir")
    parser.add_argument("--platform", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
