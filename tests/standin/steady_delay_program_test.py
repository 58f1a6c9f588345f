"""The delay figure in real time in the stand-in program: a show whose music overruns the set time by a
whole number of seconds, so that the overrun the module computes from the host's position and the
clock wavers around a whole second while the song plays. The figure a phone is sent (the window shows
the same) moves at most once a second of show time and never flips back to a figure it left."""

import os
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "support"), os.path.join(here, "..", "tools")]
from programs import Programs, check, parse_arguments  # noqa: E402
from remote_programs import discover_own_port  # noqa: E402
from state_reader import StateReader  # noqa: E402

# One 3000-second song against a 2700-second show: 300 seconds late from the first moment.
PROJECT = """<REAPER_PROJECT 0.1 "7.0/gigbolt-test" 1766400000
  TEMPO 120 4 4
  MARKER 1 0 Long 1 0 1 R
  MARKER 1 3000 "" 1
  <EXTSTATE
    <GIGBOLT
      SETLIST.COUNT 1
      SETLIST.ITEM.0.AUTOSTART 0
      SETLIST.ITEM.0.REGIONID 1
      SETLIST.ITEM.0.TYPE SONG
      SHOW_DURATION 2700.000000
    >
  >
>
"""


class Figures(StateReader):
    """Every state line's delay figure with the show time it was computed at."""

    def __init__(self, port, timeout):
        self.seen = []  # (showElapsed, delay figure or None)
        super().__init__(port, timeout)

    def on_state(self, message):
        if message.get("showStatus") == "LIVE":
            self.seen.append((message["showElapsed"], message["delaySeconds"] if message["hasDelay"] else None))

    def taken(self):
        with self.lock:
            return list(self.seen)


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin, programs.remote):
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt-steady-")
    try:
        project = os.path.join(work, "steady_delay.rpp")
        with open(project, "w", encoding="utf-8") as f:
            f.write(PROJECT)
        s = programs.start_standin("--project", programs.host_path(project))
        s.expect_start("loaded ")
        figures = Figures(discover_own_port(programs, "steady_delay"), programs.timeout)
        s.send("action Gigbolt_StartShow")
        s.expect_start("action Gigbolt_StartShow claimed")
        deadline = time.monotonic() + programs.timeout
        while not figures.taken() or figures.taken()[-1][0] < 10.0:
            check(time.monotonic() < deadline, "no ten seconds of show reached the phone")
            time.sleep(0.2)
        seen = figures.taken()
        check(len(seen) >= 20, "a state line at least twice a second while playing: %d" % len(seen))
        changes = [seen[0]]
        for elapsed, figure in seen[1:]:
            if figure != changes[-1][1]:
                changes.append((elapsed, figure))
        for (t0, f0), (t1, f1) in zip(changes, changes[1:]):
            check(t1 - t0 >= 0.95, "the delay went from %r to %r within %.3f s of show time" % (f0, f1, t1 - t0))
        shown = [f for _, f in changes]
        check(len(shown) == len(set(shown)), "the delay went back to a figure it had left: %r" % shown)
        check(all(f is not None and 299 <= f <= 301 for f in shown), "the delay is the overrun: %r" % shown)
        s.send("quit")
        s.expect_start("unloaded")
        check(s.finish() == 0, "quit exits 0")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("steady delay in the stand-in program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
