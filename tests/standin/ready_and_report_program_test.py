"""Before and after a show in the stand-in program, without a window (the actions and a phone):

- a project left with a muted track, the host's rate at 0.8 and the metronome on: the ready check
  lists exactly those three, and each fix from a phone clears its line and the host's setting;
- a show with a stop, a re-play and a missing song passed over: the report kept in the saved
  project and the CSV file beside it (read with Python's csv module) say so.
"""

import csv
import json
import os
import shutil
import socket
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(here, "..", "support"), os.path.join(here, "..", "tools")]
from programs import Programs, check, parse_arguments  # noqa: E402
from remote_programs import discover_own_port  # noqa: E402

# 120 BPM in 4/4, a bar every two seconds: three songs of two bars; the setlist also names region 3,
# which the project does not have.
PROJECT = """<REAPER_PROJECT 0.1 "7.0/gigbolt-test" 1766400000
  TEMPO 120 4 4
  MARKER 1 0 Opener 1 0 1 R
  MARKER 1 4 "" 1
  MARKER 2 4 Middle 1 0 1 R
  MARKER 2 8 "" 1
  MARKER 4 8 Closer 1 0 1 R
  MARKER 4 12 "" 1
  <TRACK {4F0C3C1E-0000-4000-8000-000000000020}
    NAME Drums
    MUTESOLO 0 0 0
  >
  <TRACK {4F0C3C1E-0000-4000-8000-000000000021}
    NAME Keys
    MUTESOLO %(keys_muted)d 0 0
  >
  <EXTSTATE
    <GIGBOLT
%(setlist)s      SHOW_DURATION 12.000000
    >
  >
>
"""


def setlist_lines(region_ids):
    lines = "      SETLIST.COUNT %d\n" % len(region_ids)
    for i, region in enumerate(region_ids):
        lines += "      SETLIST.ITEM.%d.AUTOSTART 0\n      SETLIST.ITEM.%d.REGIONID %d\n" % (i, i, region)
        lines += "      SETLIST.ITEM.%d.TYPE SONG\n" % i
    return lines


def write_project(path, region_ids, keys_muted):
    with open(path, "w", encoding="utf-8") as f:
        f.write(PROJECT % {"setlist": setlist_lines(region_ids), "keys_muted": keys_muted})


def send(port, **command):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as sock:
        sock.sendall((json.dumps(command) + "\n").encode("utf-8"))
        time.sleep(0.3)  # performed within a tick or two


def state_line(port):
    """The state line a phone gets when it connects now."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as sock:
        buffer = b""
        while True:
            chunk = sock.recv(65536)
            check(chunk, "the module closed the connection before its state line")
            buffer += chunk
            while b"\n" in buffer:
                raw, _, buffer = buffer.partition(b"\n")
                message = json.loads(raw)
                if message.get("type") == "STATE":
                    return message


def keys_muted(port):
    return [t["muted"] for t in state_line(port)["soundCheck"] if t["name"] == "Keys"] == [True]


def console_block(s, action, first):
    """The console lines an action prints, from the line starting with `first` to the next action's."""
    s.send("action " + action)
    s.expect_start("action " + action + " claimed")
    lines = [s.expect_start("console: " + first)]
    s.send("status")
    while True:
        line = s.expect("a console line or the status", lambda l: l.startswith("console: ") or l.startswith("status "))
        if line.startswith("status "):
            return [l[len("console: "):] for l in lines]
        lines.append(line)


def ready_check(s):
    lines = console_block(s, "Gigbolt_ReadyCheck", "=== READY CHECK ===")
    return lines[2:]


def check_ready(programs, work):
    path = os.path.join(work, "ready %d.rpp" % os.getpid())
    write_project(path, [1, 2, 4], keys_muted=1)
    s = programs.start_standin("--project", programs.host_path(path))
    try:
        s.expect_start("loaded ")
        port = discover_own_port(programs, os.path.splitext(os.path.basename(path))[0])
        s.send("rate 0.8")
        s.send("command 40364")
        s.expect_start("command 40364 ran")
        check(ready_check(s) == ["- 1 track muted: Keys  [UNMUTE ALL]", "- The play rate is 0.80, not 1.00  [RATE 1.0]",
                                 "- The metronome is on  [METRONOME OFF]"], "the three things, and only those")
        check(keys_muted(port) and s.status()["rate"] == "0.800", "the host as the band left it")
        # The metronome line reads the host's own toggle: with the line gone the toggle is off.
        for fix, gone, host_right in [
                (4, "The play rate", lambda: s.status()["rate"] == "1.000"),
                (1, "1 track muted", lambda: not keys_muted(port)),
                (7, "The metronome", lambda: True)]:
            send(port, cmd="READY_FIX", fix=fix)
            left = ready_check(s)
            check(not any(gone in line for line in left), "fix %d clears its line: %r" % (fix, left))
            check(host_right(), "fix %d puts the host right" % fix)
        check(ready_check(s) == [], "nothing left")
        s.send("action Gigbolt_ReadyCheck")
        s.expect_start("console: READY")
        check(s.quit() == 0, "quit exits 0")
    finally:
        s.stop()


def check_report(programs, work):
    path = os.path.join(work, "gig %d.rpp" % os.getpid())
    write_project(path, [1, 2, 3, 4], keys_muted=0)
    s = programs.start_standin("--project", programs.host_path(path))
    try:
        s.expect_start("loaded ")
        port = discover_own_port(programs, os.path.splitext(os.path.basename(path))[0])
        s.send("action Gigbolt_StartShow")
        s.expect_start("action Gigbolt_StartShow claimed")
        time.sleep(1.0)
        s.send("stop")  # the band stops the opener in the host
        time.sleep(0.5)
        s.send("action Gigbolt_EnginePlayCurrent")  # and plays it again
        s.expect_start("action Gigbolt_EnginePlayCurrent claimed")
        deadline = time.monotonic() + programs.timeout + 4
        while s.status()["state"] != "stopped":
            check(time.monotonic() < deadline, "the opener never ended")
            time.sleep(0.1)
        s.send("action Gigbolt_EnginePlayNext")
        s.expect_start("action Gigbolt_EnginePlayNext claimed")
        time.sleep(0.5)
        while s.status()["state"] != "stopped":
            check(time.monotonic() < deadline + 5, "the middle song never ended")
            time.sleep(0.1)
        send(port, cmd="LIVE_PLAY_NEXT")  # the missing song is passed over: the closer plays
        time.sleep(1.0)
        check(s.status()["state"] == "playing", "the closer plays, the missing song passed over")
        s.send("action Gigbolt_EndShow")
        written = s.expect_start("console: Gigbolt: show report written to ")
        csv_path = written[len("console: Gigbolt: show report written to "):]
        s.send("save")
        s.expect_start("saved")
        check(s.quit() == 0, "quit exits 0")
    finally:
        s.stop()

    files = [name for name in os.listdir(work) if name.endswith(".csv")]
    check(len(files) == 1 and files[0].startswith("gig %d-show-" % os.getpid()), "one file beside the project: %r" % files)
    check(os.path.basename(csv_path.replace("\\", "/")) == files[0], "the console names it: %r" % csv_path)
    with open(os.path.join(work, files[0]), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    check([r["Outcome"] for r in rows] == ["played", "played", "passed over", "played"], "outcomes: %r" % rows)
    opener, middle, missing, closer = rows
    check(opener["Stops"] == "1" and opener["Re-plays"] == "1", "the opener was stopped and played again")
    check(float(opener["Actual start (show s)"]) < 0.5, "the opener started with the show")
    check(4.0 < float(opener["Length played (s)"]) < 8.0, "its two plays, the second one whole: %r" % opener)
    check(missing["Region missing"] == "yes" and missing["Actual start (show s)"] == "", "the missing song")
    check(float(middle["Actual start (show s)"]) < float(closer["Actual start (show s)"]), "in the order played")
    check(float(closer["Delay (s)"]) > 0.0, "the closer started late: %r" % closer)
    with open(path, encoding="utf-8") as f:
        saved = f.read()
    check("SHOWREPORT1 R1|" in saved, "the report is kept in the saved project")


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin, programs.remote):
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt-report-")
    try:
        check_ready(programs, work)
        check_report(programs, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ready check and show report in the stand-in program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
