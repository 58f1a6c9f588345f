#!/usr/bin/env python3
"""Project files and folders a band would not make, through the stand-in program and a phone: damaged
stored setlists keep their readable entries through load, an edit and save; a very long track name
reaches the phone whole; a position that cannot be formatted shows as "?"; and a temporary folder that
takes no file refuses practise (the count-in click is written through the handle that created it).
Native build: under Wine the program's temporary folder cannot be chosen from outside.
"""
import json
import os
import re
import shutil
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from programs import Programs, Running, check, discover_port, parse_arguments  # noqa: E402

LONG_TRACK_NAME = "Backing " + "x" * 2992  # 3000 bytes


def project_text(ext_lines, track_name="Click"):
    lines = ['<REAPER_PROJECT 0.1 "7.0/gigbolt-test" 1766400000', "  TEMPO 120 4 4"]
    for number in range(1, 6):
        lines += ["  MARKER %d %d Song%d 1 0 1 R" % (number, number * 10, number), "  MARKER %d %d \"\" 1" % (number, number * 10 + 8)]
    lines += ["  <TRACK {6A1D0000-0000-4000-8000-000000000001}", "    NAME \"%s\"" % track_name, "    ISBUS 0 0",
              "    MUTESOLO 0 0 0", "  >", "  <EXTSTATE", "    <GIGBOLT"]
    lines += ["      " + line for line in ext_lines]
    lines += ["    >", "  >", ">", ""]
    return "\n".join(lines)


def entries(*region_ids):
    """Stored entries: a number is a song, "P" a pause, anything else a region text as written."""
    lines = []
    for i, region in enumerate(region_ids):
        if region == "P":
            lines += ["SETLIST.ITEM.%d.REGIONID -1" % i, "SETLIST.ITEM.%d.TYPE PAUSE" % i]
        else:
            lines += ["SETLIST.ITEM.%d.REGIONID %s" % (i, region), "SETLIST.ITEM.%d.TYPE SONG" % i]
    return lines


VARIANTS = [
    ("count 4 with 3 entries", ["SETLIST.COUNT 4"] + entries(1, "P", 3), [1, "P", 3]),
    ("count 2147483647", ["SETLIST.COUNT 2147483647"] + entries(1, "P", 3), [1, "P", 3]),
    ("count -1", ["SETLIST.COUNT -1"] + entries(1, 2, 3), [1, 2, 3]),
    ("count NaN", ["SETLIST.COUNT NaN"] + entries(1, 2, 3), [1, 2, 3]),
    ("count 99999999999", ["SETLIST.COUNT 99999999999"] + entries(1, 2, 3), [1, 2, 3]),
    ("region x", ["SETLIST.COUNT 3"] + entries(1, "x", 3), [1, 3]),
    ("region 99999999999", ["SETLIST.COUNT 3"] + entries(1, 99999999999, 3), [1, 3]),
    ("500 000 entries", ["SETLIST.COUNT 500000"] + ["SETLIST.ITEM.%d.REGIONID %d" % (i, i % 5 + 1) for i in range(500000)],
     [i % 5 + 1 for i in range(500)]),
]


class Phone:
    def __init__(self, port, timeout):
        self.timeout = timeout
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.buffer = b""

    def state(self):
        deadline = time.monotonic() + self.timeout
        while True:
            while b"\n" not in self.buffer:
                check(time.monotonic() < deadline, "no line in time")
                chunk = self.sock.recv(1 << 20)
                check(chunk, "the module closed the phone")
                self.buffer += chunk
            raw, _, self.buffer = self.buffer.partition(b"\n")
            message = json.loads(raw)
            if message["type"] == "STATE":
                return message

    def until(self, what, predicate):
        deadline = time.monotonic() + self.timeout
        last = None
        while time.monotonic() < deadline:
            try:
                last = self.state()
            except socket.timeout:
                break  # an unchanged state is not sent again
            if predicate(last):
                return last
        raise AssertionError("the state never showed %s; last setlist %r, page %r"
                             % (what, last and setlist_of(last)[:8], last and last["page"]))

    def send(self, command):
        self.sock.sendall((json.dumps(command) + "\n").encode("utf-8"))

    def close(self):
        self.sock.close()



def setlist_of(state):
    return ["P" if item["pause"] else item["regionId"] for item in state["setlist"]]


def stored_setlist(path):
    """The setlist as a saved project file holds it: the count's entries, in order."""
    values = {}
    with open(path, encoding="utf-8") as saved:
        for line in saved:
            match = re.match(r"\s*(SETLIST\.[A-Z0-9.]+)\s+(\S+)", line)
            if match:
                values[match.group(1)] = match.group(2)
    result = []
    for i in range(int(values["SETLIST.COUNT"])):
        pause = values.get("SETLIST.ITEM.%d.TYPE" % i) == "PAUSE"
        result.append("P" if pause else int(values["SETLIST.ITEM.%d.REGIONID" % i]))
    return result


def check_damaged_setlists(programs, s, phone, work):
    for name, ext_lines, expected in VARIANTS:
        path = os.path.join(work, "variant.rpp")
        with open(path, "w", encoding="utf-8") as out:
            out.write(project_text(ext_lines))
        s.send("open " + programs.host_path(path))
        s.expect_start("opened ")
        state = phone.until("the %s list" % name, lambda st: setlist_of(st) == expected)
        check(len(state["setlist"]) <= 500, name + ": at most 500 entries")
        edited = expected + ([4] if len(expected) < 500 else [])
        if len(expected) < 500:
            phone.send({"cmd": "SETUP_ADD_REGION", "regionId": 4})
        else:
            phone.send({"cmd": "SETUP_MOVE_DOWN", "index": 0})
            edited = [expected[1], expected[0]] + expected[2:]
        phone.until(name + ": the edit", lambda st: setlist_of(st) == edited)
        s.send("save")
        s.expect_start("saved ")
        check(stored_setlist(path) == edited, "%s: saved %r" % (name, stored_setlist(path)[:8]))


def check_long_track_name_and_far_position(programs, s, phone, work):
    path = os.path.join(work, "tracks.rpp")
    with open(path, "w", encoding="utf-8") as out:
        out.write(project_text(["SETLIST.COUNT 1"] + entries(1), LONG_TRACK_NAME))
    s.send("open " + programs.host_path(path))
    s.expect_start("opened ")
    state = phone.until("the long track name", lambda st: st["soundCheck"] and st["soundCheck"][0]["name"] != "Click")
    check(state["soundCheck"][0]["name"] == LONG_TRACK_NAME, "the whole name: %d bytes" % len(state["soundCheck"][0]["name"]))

    s.send("seek 1e300")
    line = s.status()
    check(line["position"] == "?", "a position that cannot be formatted: %r" % line)
    s.send("seek 12.5")
    check(s.status()["position"] == "12.500", "an ordinary position still shows")


def practise_state(programs, project, temp, work):
    """Asks for a practise run with a 4-beat count-in from a phone; returns the state after it."""
    env = dict(os.environ, TMPDIR=temp)
    s = Running(programs.standin_command("--project", programs.host_path(project)), programs.timeout, env=env)
    try:
        s.expect_start("loaded ")
        phone = Phone(discover_port(programs.timeout), programs.timeout)
        try:
            phone.send({"cmd": "PRACTISE_REGION", "index": 1})
            phone.send({"cmd": "PRACTISE_PRECOUNT", "beats": 4})
            phone.until("the practise choices", lambda st: st["practise"]["regionId"] == 1 and st["practise"]["precountBeats"] == 4)
            phone.send({"cmd": "PRACTISE_PLAY"})
            # The next command's state comes after the play was performed.
            phone.send({"cmd": "PRACTISE_RATE", "rate": 0.9})
            state = phone.until("the play performed", lambda st: abs(st["practise"]["rate"] - 0.9) < 1e-9)
        finally:
            phone.close()
        check(s.quit() == 0, "quit exits 0")
        return state
    finally:
        s.stop()


def check_temp_folder(programs, work):
    project = os.path.join(work, "practise.rpp")
    with open(project, "w", encoding="utf-8") as out:
        out.write(project_text(["SETLIST.COUNT 1"] + entries(1)))
    missing = os.path.join(work, "not-there")
    state = practise_state(programs, project, missing, work)
    check(not state["practise"]["active"], "no practise without a place for the click")
    check(not os.path.exists(missing), "nothing made in its place")

    usable = os.path.join(work, "temp")
    os.mkdir(usable)
    state = practise_state(programs, project, usable, work)
    check(state["practise"]["active"] and state["practise"]["countingIn"], "practise counts in: %r" % state["practise"])


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77
    if programs.windows:
        # Wine takes the temporary folder from its own registry, not from this environment; the
        # unit tests in the Windows tree point the folder elsewhere from inside the process.
        print("the program's temporary folder cannot be chosen from outside under Wine")
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt-hostile-")
    try:
        s = programs.start_standin("--project", programs.host_path(programs.fixture("two_songs.rpp")))
        try:
            s.expect_start("loaded ")
            phone = Phone(discover_port(programs.timeout), programs.timeout)
            try:
                check_damaged_setlists(programs, s, phone, work)
                check_long_track_name_and_far_position(programs, s, phone, work)
            finally:
                phone.close()
            check(s.quit() == 0, "quit exits 0")
        finally:
            s.stop()
        check_temp_folder(programs, work)
        print("hostile projects in the stand-in program: all checks passed")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
