"""The global-state check on a small tree of its own, compiled by each of the project's two compilers
(the native one and mingw's, whose objects are of another format): a layer's mutable globals are
named, whatever their kind, while constants built once, the permitted host table and the state of
src/app pass."""

import contextlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "layers"))
import check_global_state  # noqa: E402

FIXTURE = {
    # A layer with mutable globals of every kind: one with linkage, a pointer to constant text (the
    # pointer can change), a function-local counter.
    "src/show/counter.cpp": """
int g_count = 0;
namespace {
const char* g_name = "x";
}
void Rename(const char* name) { g_name = name; }
int Next() {
  static int calls = 0;
  ++calls;
  return ++g_count + calls + g_name[0];
}
""",
    # Only constants: one built at load, one built on first use, arrays of constant pointers, a
    # class with a vtable and its type information, and a library template's static.
    "src/ui/texts.cpp": """
#include <iostream>
#include <memory>
#include <string>
namespace {
const std::string kGreeting = std::string("hello, ") + "band";
constexpr int kLimit = 3;
const char* const kNames[] = {"a", "b"};
struct Shape {
  virtual ~Shape() = default;
  virtual int Sides() const { return 3; }
};
}
const std::string& Page() {
  static const std::string page = kGreeting + kNames[1];
  return page;
}
int Sides() {
  static const Shape shape;
  std::shared_ptr<Shape> made = std::make_shared<Shape>();
  std::cout << kLimit;
  return shape.Sides() + made->Sides();
}
""",
    "src/host/host_api.cpp": """
struct HostApi {
  int (*GetPlayState)();
};
HostApi g_host;
bool g_countInAvailable = false;
""",
    "src/app/app_state.cpp": """
int g_appTicks = 0;
int Tick() { return ++g_appTicks; }
""",
}

TOOLCHAINS = {
    "native": ("c++", "ar", "nm", ".o"),
    "windows": ("x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-ar", "x86_64-w64-mingw32-nm", ".obj"),
}
LIBRARY_OF_FOLDER = {"show": "gigbolt_show", "ui": "gigbolt_ui", "host": "gigbolt_host", "app": "gigbolt_app"}


def build_fixture(root, toolchain):
    compiler, archiver, _, suffix = TOOLCHAINS[toolchain]
    build = os.path.join(root, "build")
    os.makedirs(build)
    for rel, text in FIXTURE.items():
        source = os.path.join(root, rel)
        os.makedirs(os.path.dirname(source), exist_ok=True)
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        folder = rel.split("/")[1]
        member = os.path.join(build, os.path.basename(rel) + suffix)
        subprocess.run([compiler, "-std=c++17", "-O2", "-c", source, "-o", member], check=True)
        library = os.path.join(build, "lib" + LIBRARY_OF_FOLDER[folder] + ".a")
        subprocess.run([archiver, "rcs", library, member], check=True)
    return build


class GlobalStateCheck(unittest.TestCase):
    def check_with(self, toolchain):
        compiler, _, nm, _ = TOOLCHAINS[toolchain]
        if shutil.which(compiler) is None:
            self.skipTest(f"{compiler} is not installed")
        with tempfile.TemporaryDirectory() as root:
            build = build_fixture(root, toolchain)
            found = [(shown, name, why is not None)
                     for shown, name, _, why in check_global_state.findings(build, root, nm)]
            self.assertEqual(sorted(found), [
                ("src/host/host_api.cpp", "g_countInAvailable", True),
                ("src/host/host_api.cpp", "g_host", True),
                ("src/show/counter.cpp", "(anonymous namespace)::g_name", False),
                ("src/show/counter.cpp", "Next()::calls", False),
                ("src/show/counter.cpp", "g_count", False),
            ])
            arguments = ["--build-dir", build, "--source-dir", root, "--nm", nm]
            with contextlib.redirect_stdout(io.StringIO()) as printed:
                self.assertEqual(check_global_state.main(arguments), 1)
            self.assertIn("src/show/counter.cpp: g_count (.", printed.getvalue())
            self.assertNotIn("g_host", printed.getvalue())
            with contextlib.redirect_stdout(io.StringIO()) as listed:
                self.assertEqual(check_global_state.main(arguments + ["--list"]), 0)
            self.assertIn("g_host (.bss): permitted", listed.getvalue())
            # Without the layer that keeps state, the rest passes.
            os.remove(os.path.join(build, "libgigbolt_show.a"))
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(check_global_state.main(arguments), 0)

    def test_native_objects(self):
        self.check_with("native")

    def test_windows_objects(self):
        self.check_with("windows")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])  # the tree's arguments are not needed: the test builds its own
