"""A show in real time in the stand-in program: start by action, hand over, end of song, project switch."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from standin_program_test import Standin, check  # noqa: E402


def show_state(s):
    """Runs the show-state report and returns its fields."""
    s.send("action Gigbolt_ShowState")
    s.expect("console: === SHOW STATE ===")
    fields = {}
    while True:
        line = s.expect("console: ")[len("console: "):]
        if line.startswith("=========="):
            return fields
        key, _, value = line.partition(": ")
        if key:
            fields[key] = value


def wait_for(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while not predicate():
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--platform", required=True, choices=["native", "windows"])
    args = parser.parse_args()
    fixtures = os.path.join(args.source_dir, "tests", "fixtures")
    if args.platform == "windows":
        program = os.path.join(args.build_dir, "gigbolt-standin.exe")
        prefix = [os.path.join(args.source_dir, "scripts", "wine-run"), program, "--headless"]
        host_path = lambda path: "Z:" + path.replace("/", "\\")
    else:
        program = os.path.join(args.build_dir, "gigbolt-standin")
        prefix = [program]
        host_path = lambda path: path
    if not os.path.exists(program):
        print("no stand-in program at " + program)
        return 77

    s = Standin(prefix + ["--project", host_path(os.path.join(fixtures, "short_show.rpp"))], 60.0)
    s.expect("loaded ")
    check(show_state(s)["Status"] == "PREPARED", "a loaded project starts prepared")
    s.send("action Gigbolt_StartShow")
    s.expect("action Gigbolt_StartShow claimed")
    state = show_state(s)
    check(state["Status"] == "LIVE" and state["Playing"] == "YES", "the show is live: %r" % state)

    # The second song starts by itself when the first one's region ends, without the host stopping.
    wait_for("the hand-over to the second song", lambda: show_state(s)["Current Index"] == "1", 20.0)
    st = s.status()
    check(st["state"] == "playing" and 3.9 < float(st["position"]) < 8.0, "playing on into song two: %r" % st)

    # The third song has no auto-start: the host stops at the second song's end.
    wait_for("the stop at the second song's end", lambda: s.status()["state"] == "stopped", 20.0)
    state = show_state(s)
    check(state["Status"] == "LIVE" and state["Playing"] == "NO", "stopped between songs: %r" % state)

    # Another project: the show is reset and that project's setlist is loaded.
    s.send("open " + host_path(os.path.join(fixtures, "two_songs.rpp")))
    s.expect("opened ")
    wait_for("the reset for the new project", lambda: show_state(s)["Status"] == "PREPARED", 10.0)
    s.send("action Gigbolt_ShowSetlist")
    s.expect("console: === GIGBOLT ===")
    total = s.expect("console: Total: ")
    check(total == "console: Total: 0", "the other project has no setlist of ours: %r" % total)
    s.send("quit")
    s.expect("unloaded")
    check(s.finish() == 0, "quit exits 0")
    print("live show in the stand-in program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
