#!/usr/bin/env python3
"""A thousand connections that never read, opened against the stand-in program during a playing show
of 128 tracks: the module's memory stays within 100 MB of its size before, a phone that reads gets
every state line within 200 ms of the one before, and every hand-over to the next song happens on
time; those that never read are dropped once they have taken nothing for 10 s. Native build only: it
reads the program's memory from /proc.
"""
import json
import os
import resource
import shutil
import socket
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from loopback import phone_address  # noqa: E402
from programs import Programs, check, discover_port, parse_arguments  # noqa: E402

IDLE_CONNECTIONS = 1000
MOST_CLIENTS = 256
MEMORY_ALLOWANCE = 100 * 1024 * 1024
LONGEST_GAP = 0.2
# Four songs of 3 s with a second between them (a bar at 120 BPM ends there): auto-start plays each
# on from the end of the one before.
SONGS = [(1, 2.0), (2, 6.0), (3, 10.0), (4, 14.0)]
SONG_LENGTH = 3.0


def write_project(path):
    lines = ['<REAPER_PROJECT 0.1 "7.0/gigbolt-test" 1766400000', "  TEMPO 120 4 4"]
    for number, start in SONGS:
        lines.append("  MARKER %d %s Song%d 1 0 1 R" % (number, start, number))
        lines.append("  MARKER %d %s \"\" 1" % (number, start + SONG_LENGTH))
    for i in range(128):
        depth = 1 if i % 16 == 0 else (-1 if i % 16 == 15 else 0)
        lines += ["  <TRACK {6A1D0000-0000-4000-8000-%012d}" % i, "    NAME \"Track %d with a name\"" % i,
                  "    ISBUS %d %d" % ((1, 1) if depth == 1 else (2, -1) if depth == -1 else (0, 0)),
                  "    MUTESOLO 0 0 0", "  >"]
    lines += ["  <EXTSTATE", "    <GIGBOLT", "      SETLIST.COUNT %d" % len(SONGS)]
    for i, (number, _) in enumerate(SONGS):
        lines += ["      SETLIST.ITEM.%d.AUTOSTART %d" % (i, 1 if i > 0 else 0),
                  "      SETLIST.ITEM.%d.REGIONID %d" % (i, number), "      SETLIST.ITEM.%d.TYPE SONG" % i]
    lines += ["    >", "  >", ">", ""]
    with open(path, "w") as out:
        out.write("\n".join(lines))


def sanitized(build_dir):
    """Whether the tree is built with AddressSanitizer, whose quarantine keeps freed memory resident."""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt")) as cache:
            return any(line.startswith("CMAKE_CXX_FLAGS:") and "-fsanitize=address" in line for line in cache)
    except OSError:
        return False


def resident_bytes(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmRSS for %d" % pid)



class ReadingPhone:
    """Reads every state line on its own thread, noting when each arrived."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=0.5)
        self.states = []  # (arrival, state)
        self.error = None
        self.done = False
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        buffer = b""
        try:
            while not self.done:
                try:
                    chunk = self.sock.recv(1 << 20)
                except socket.timeout:
                    continue  # an unchanged state sends nothing
                if not chunk:
                    self.error = "the module closed the reading phone"
                    return
                buffer += chunk
                while b"\n" in buffer:
                    raw, _, buffer = buffer.partition(b"\n")
                    message = json.loads(raw)
                    if message.get("type") == "STATE":
                        self.states.append((time.monotonic(), message))
        except OSError as error:
            if not self.done:
                self.error = "reading phone: %s" % error

    def latest(self):
        return self.states[-1][1] if self.states else None

    def wait_for(self, what, predicate, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            check(self.error is None, self.error)
            state = self.latest()
            if state is not None and predicate(state):
                return state
            time.sleep(0.02)
        raise AssertionError("the state never showed %s; last %r" % (what, self.latest() and {
            k: self.latest()[k] for k in ("showStatus", "playing", "position", "currentIndex", "remote")}))

    def close(self):
        self.done = True
        self.sock.close()
        self.thread.join(timeout=5.0)


def open_idle_connections(port, count):
    """Connections that never read a byte, with the system's usual receive window, each a phone of its
    own (the module's bound per address is not what this test is about)."""
    idle = []
    for number in range(count):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.bind((phone_address(number), 0))
        sock.settimeout(5.0)
        sock.connect(("127.0.0.1", port))
        idle.append(sock)
    return idle


def closed_without_a_byte(sock):
    sock.setblocking(False)
    try:
        return sock.recv(1, socket.MSG_PEEK) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True  # reset by the module


def check_show(states, start, longest_gap):
    """Every gap while the show plays stays short, and each song's lines lie inside that song."""
    playing = [(t, s) for t, s in states if t >= start and s["playing"] and s["showStatus"] == "LIVE"]
    check(len(playing) > 50, "enough state lines while playing: %d" % len(playing))
    gaps = [b[0] - a[0] for a, b in zip(playing, playing[1:])]
    check(max(gaps) <= longest_gap, "longest gap between state lines %.3f s" % max(gaps))
    seen = []
    for _, state in playing:
        index = state["currentIndex"]
        if not seen or seen[-1] != index:
            seen.append(index)
        # On time: the index moves on within a few ticks of the song's end (a later move would show
        # the song before past its end), and playing goes on to the next song's start from there.
        position = state["position"]
        earliest = SONGS[index - 1][1] + SONG_LENGTH if index > 0 else SONGS[0][1]
        check(earliest - 0.05 <= position <= SONGS[index][1] + SONG_LENGTH + 0.25,
              "song %d shown at %.3f s" % (index, position))
    check(seen == list(range(len(SONGS))), "every song in turn: %r" % seen)


def run(args):
    programs = Programs(args)
    if programs.windows:
        print("reads the program's memory from /proc: native build only")
        return 77
    if programs.not_built(programs.standin):
        return 77
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = IDLE_CONNECTIONS + 256
    if soft < wanted:
        if hard != resource.RLIM_INFINITY and hard < wanted:
            print("needs %d open files, the limit is %d" % (wanted, hard))
            return 77
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))

    work = tempfile.mkdtemp(prefix="gigbolt-idle-")
    idle = []
    standin = None
    phone = None
    try:
        project = os.path.join(work, "crowd.rpp")
        write_project(project)
        standin = programs.start_standin("--project", project)
        standin.expect_start("loaded ")
        port = discover_port(programs.timeout)
        phone = ReadingPhone(port)
        phone.wait_for("the first state", lambda s: len(s["soundCheck"]) == 128, programs.timeout)
        time.sleep(0.5)  # a few state lines in: the size the module has while serving phones
        before = resident_bytes(standin.proc.pid)

        idle = open_idle_connections(port, IDLE_CONNECTIONS)
        phone.wait_for("the phones the module keeps", lambda s: s["remote"]["clients"] == MOST_CLIENTS,
                       programs.timeout)
        start = time.monotonic()
        standin.send("action Gigbolt_StartShow")
        standin.expect_start("action Gigbolt_StartShow claimed")

        most = before
        deadline = start + 30.0
        while time.monotonic() < deadline:
            most = max(most, resident_bytes(standin.proc.pid))
            state = phone.latest()
            if state["currentIndex"] == len(SONGS) - 1 and not state["playing"] and time.monotonic() > start + 3:
                break
            check(phone.error is None, phone.error)
            time.sleep(0.05)
        check(time.monotonic() < deadline, "the show did not end in time")
        # An instrumented build runs every step several times slower; the bound is the product's.
        check_show(list(phone.states), start, LONGEST_GAP * (2 if sanitized(args.build_dir) else 1))
        if sanitized(args.build_dir):
            print("memory not judged: AddressSanitizer keeps freed memory for a while")
        else:
            check(most - before <= MEMORY_ALLOWANCE, "memory grew by %.1f MB" % ((most - before) / 1048576.0))

        refused = sum(1 for sock in idle if closed_without_a_byte(sock))
        check(refused >= IDLE_CONNECTIONS - (MOST_CLIENTS - 1),
              "connections past the limit are closed on accept: %d" % refused)
        # Those that never read are given up once they have taken nothing for 10 s while owed a line.
        phone.wait_for("the stalled connections dropped", lambda s: s["remote"]["clients"] == 1, 10.0)
        check(phone.error is None, phone.error)
        print("idle phones: memory +%.1f MB, %d state lines, %d connections refused: all checks passed"
              % ((most - before) / 1048576.0, len(phone.states), refused))
    finally:
        for sock in idle:
            sock.close()
        if phone is not None:
            phone.close()
        if standin is not None:
            standin.quit()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
