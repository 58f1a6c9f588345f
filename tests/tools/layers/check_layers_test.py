"""The layer check on a small tree of its own: one include that points down, one up, one sideways,
the host table named outside host/ and project/, and a folder with no place in the layers."""

import argparse
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "layers"))
import check_layers  # noqa: E402

FIXTURE = {
    "src/project/transport.cpp": '#include "host/host_api.h"\nvoid PressPlay() { g_host.OnPlayButton(); }\n',
    "src/show/live_engine.cpp": '#include "project/transport.h"\n#include "app/interface_state.h"\n',
    "src/show/setlist.cpp": '#include "show/setlist.h"\n#include "practise/practise_engine.h"\n',
    "src/ui/win32/paint.cpp": '#include "ui/live_texts.h"\n#include "gigbolt_version.h"\n',
    "src/remote/commands.cpp": '#include "remote/commands.h"\n\nint Rate() { return g_host.GetPlayState(); }\n',
    "src/module/entry.cpp": '#include "remote/server.h"\nint g_hostRecordSeen = 0;\n',
}


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        for rel, text in FIXTURE.items():
            path = os.path.join(self.folder.name, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def tearDown(self):
        self.folder.cleanup()

    def test_names_each_fault_with_file_and_line_and_lets_downward_includes_through(self):
        self.assertEqual(check_layers.check(self.folder.name), [
            "src/remote/commands.cpp:3: g_host outside host/ and project/",
            "src/show/live_engine.cpp:2: show includes app/interface_state.h (up, from show to app)",
            "src/show/setlist.cpp:2: show includes practise/practise_engine.h (sideways, from show to practise)",
        ])

    def test_a_folder_outside_the_layers_fails(self):
        path = os.path.join(self.folder.name, "src", "extras", "helper.cpp")
        os.makedirs(os.path.dirname(path))
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n")
        self.assertIn("src/extras/helper.cpp:1: the folder extras has no place in the layers",
                      check_layers.check(self.folder.name))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir")
    parser.add_argument("--source-dir")
    parser.add_argument("--platform")
    parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]])
