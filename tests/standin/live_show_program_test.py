"""A show in real time in the stand-in program: start by action, hand over, end of song, project switch."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from programs import Programs, check, parse_arguments, show_state  # noqa: E402



def wait_for(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while not predicate():
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.1)


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77

    s = programs.start_standin("--project", programs.host_path(programs.fixture("short_show.rpp")))
    s.expect_start("loaded ")
    check(show_state(s)["Status"] == "PREPARED", "a loaded project starts prepared")
    s.send("action Gigbolt_StartShow")
    s.expect_start("action Gigbolt_StartShow claimed")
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
    s.send("open " + programs.host_path(programs.fixture("two_songs.rpp")))
    s.expect_start("opened ")
    wait_for("the reset for the new project", lambda: show_state(s)["Status"] == "PREPARED", 10.0)
    s.send("action Gigbolt_ShowSetlist")
    s.expect_start("console: === GIGBOLT ===")
    total = s.expect_start("console: Total: ")
    check(total == "console: Total: 0", "the other project has no setlist of ours: %r" % total)
    s.send("quit")
    s.expect_start("unloaded")
    check(s.finish() == 0, "quit exits 0")
    print("live show in the stand-in program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
