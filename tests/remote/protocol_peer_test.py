#!/usr/bin/env python3
"""A phone written independently of the module: Python's own socket and json against gigbolt-standin.

It finds the running instance by discovery on UDP port 48193, connects over TCP, reads every line
with a strict JSON parser (well-formed UTF-8, no NaN, no duplicate keys, members in order), checks
the state object's keys and their order, and drives a few commands, watching their effect arrive.
The expected keys are written here from the protocol's definition, not taken from the module.
"""
import json
import os
import shutil
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from programs import Programs, check, parse_arguments  # noqa: E402

DISCOVERY_PORT = 48193
DISCOVERY_REQUEST = b"KESTRYL_DISCOVER"

DISCOVERY_KEYS = ["type", "protocol", "port", "name", "host", "instanceId", "projectName"]
STATE_KEYS = [
    "type", "protocol", "instanceId", "projectName", "page", "showStatus", "playing", "position",
    "currentIndex", "showMarkerNamesInLiveMode", "showTimeSignatureAndBpm", "currentMarkerName",
    "selectedIndex", "showElapsed", "showRemaining", "playbackRemaining", "hasDelay", "delaySeconds",
    "liveTransport", "timeSignature", "bpm", "playbackRate", "repeat", "autoStartShow", "autoStartHour",
    "autoStartMinute", "regions", "setlist", "setup", "soundCheck", "practise", "remote",
]
REGION_KEYS = ["id", "name", "start", "end", "duration"]
SETLIST_KEYS = ["index", "regionId", "duration", "name", "pause", "autoStart", "played"]
SETUP_KEYS = ["durationMinutes", "songCount", "musicTime"]
TRACK_KEYS = ["name", "muted", "soloed", "trackIndex", "indentLevel"]
PRACTISE_KEYS = ["regionId", "songName", "songDuration", "markers", "startChoice", "stopChoice",
                 "currentMarker", "precountBeats", "loop", "rate", "active", "countingIn", "playing",
                 "position"]
MARKER_KEYS = ["index", "position", "name"]
REMOTE_KEYS = ["clients"]


class Ordered(list):
    """An object's members as (key, value) pairs, in the order they were written."""

    def keys(self):
        return [k for k, _ in self]

    def __getitem__(self, key):
        if isinstance(key, str):
            for k, v in self:
                if k == key:
                    return v
            raise KeyError(key)
        return list.__getitem__(self, key)


def members(pairs):
    keys = [k for k, _ in pairs]
    if len(set(keys)) != len(keys):
        raise ValueError("duplicate key in %r" % keys)
    return Ordered(pairs)


def no_constant(name):
    raise ValueError("not JSON: %s" % name)


def strict_loads(raw):
    """The bytes of one line as a phone's parser would read them; raises on anything not JSON."""
    text = raw.decode("utf-8")  # strict: invalid UTF-8 is an error
    return json.loads(text, object_pairs_hook=members, parse_constant=no_constant)


def check_state_shape(state):
    check(state.keys() == STATE_KEYS, "state keys %r" % state.keys())
    check(state["type"] == "STATE" and state["protocol"] == 2, "state header")
    for name, keys in (("regions", REGION_KEYS), ("setlist", SETLIST_KEYS), ("soundCheck", TRACK_KEYS)):
        for element in state[name]:
            check(element.keys() == keys, "%s element keys %r" % (name, element.keys()))
    check(state["setup"].keys() == SETUP_KEYS, "setup keys %r" % state["setup"].keys())
    check(state["practise"].keys() == PRACTISE_KEYS, "practise keys %r" % state["practise"].keys())
    for marker in state["practise"]["markers"]:
        check(marker.keys() == MARKER_KEYS, "marker keys %r" % marker.keys())
    check(state["remote"].keys() == REMOTE_KEYS, "remote keys %r" % state["remote"].keys())
    for key in ("position", "showElapsed", "showRemaining", "playbackRemaining", "delaySeconds", "bpm",
                "playbackRate"):
        check(isinstance(state[key], float), "%s is a number with decimals" % key)


class Phone:
    """One TCP connection; every line it receives is parsed strictly."""

    def __init__(self, port, timeout, source="127.0.0.1"):
        self.timeout = timeout
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0))
        self.buffer = b""
        self.lines_read = 0

    def line(self):
        deadline = time.monotonic() + self.timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            check(left > 0, "no line within %.0f s" % self.timeout)
            self.sock.settimeout(left)
            chunk = self.sock.recv(65536)
            check(chunk, "the module closed the connection")
            self.buffer += chunk
        raw, _, self.buffer = self.buffer.partition(b"\n")
        self.lines_read += 1
        return raw

    def state(self):
        raw = self.line()
        state = strict_loads(raw)
        check_state_shape(state)
        return state

    def send(self, command):
        self.sock.sendall((json.dumps(command, separators=(",", ":")) + "\n").encode("utf-8"))

    def send_raw(self, text):
        self.sock.sendall(text.encode("utf-8"))

    def until(self, what, predicate):
        """Reads state lines until one satisfies `predicate`; returns it."""
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            state = self.state()
            if predicate(state):
                return state
        raise AssertionError("the state never showed: " + what)

    def close(self):
        self.sock.close()


def discover(project_name, timeout):
    """Asks on the discovery port until this test's instance (known by its project name) answers."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    try:
        deadline = time.monotonic() + timeout
        others = []
        while time.monotonic() < deadline:
            sock.sendto(DISCOVERY_REQUEST, ("127.0.0.1", DISCOVERY_PORT))
            sock.settimeout(0.3)
            try:
                raw, sender = sock.recvfrom(2048)
            except socket.timeout:
                continue
            check(not raw.endswith(b"\n"), "a discovery reply carries no line feed")
            reply = strict_loads(raw)
            check(reply.keys() == DISCOVERY_KEYS, "discovery keys %r" % reply.keys())
            check(reply["type"] == "KESTRYL_DISCOVERY" and reply["protocol"] == 2 and reply["name"] == "KESTRYL",
                  "discovery reply %r" % raw)
            check(sender[1] == DISCOVERY_PORT, "the reply comes from the discovery port")
            if reply["projectName"] == project_name:
                return reply
            others.append(reply["projectName"])  # another instance, or this one before its first tick
        raise AssertionError("no discovery reply for %r (others: %r)" % (project_name, others))
    finally:
        sock.close()


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77
    timeout = programs.timeout

    work = tempfile.mkdtemp(prefix="gigbolt_peer_")
    standin = None
    try:
        # A name of its own, so that the reply of this very instance is recognised.
        project_name = "peer show %d" % os.getpid()
        standin = programs.start_standin_named(programs.fixture("two_songs.rpp"), work, project_name)

        reply = discover(project_name, timeout)
        port = reply["port"]
        check(isinstance(port, int) and 0 < port < 65536, "discovery names a port")
        check(len(reply["instanceId"]) == 16 and all(c in "0123456789ABCDEF" for c in reply["instanceId"]),
              "instance id %r" % reply["instanceId"])

        phone = Phone(port, timeout)
        welcome = phone.line()
        check(welcome == b'{"type":"WELCOME","protocol":2,"port":%d}' % port, "welcome %r" % welcome)
        state = phone.state()
        check(state["instanceId"] == reply["instanceId"], "the same instance id as in discovery")
        check(state["projectName"] == project_name, "project name %r" % state["projectName"])
        check(state["remote"]["clients"] == 1, "one phone connected")
        check([(r["id"], r["name"]) for r in state["regions"]] == [(1, "Opener"), (2, 'The "Slow" One')],
              "regions %r" % state["regions"])
        check([t["name"] for t in state["soundCheck"]] == ["Band Bus", "Drums", "(UNNAMED TRACK)"],
              "tracks %r" % state["soundCheck"])
        check([t["indentLevel"] for t in state["soundCheck"]] == [0, 1, 1], "folder indentation")
        check(state["setlist"] == [] and state["currentIndex"] == -1, "no setlist stored for the module yet")

        # A second phone gets its welcome and the current state at once; both see two clients.
        second = Phone(port, timeout)
        check(second.line().startswith(b'{"type":"WELCOME"'), "second welcome")
        second.until("two phones for the second phone", lambda s: s["remote"]["clients"] == 2)
        phone.until("two phones for the first phone", lambda s: s["remote"]["clients"] == 2)
        second.close()
        phone.until("the second phone gone", lambda s: s["remote"]["clients"] == 1)

        # Setlist edits: a space after the colon and extra members are fine; the window follows.
        phone.send({"cmd": "SETUP_ADD_REGION", "regionId": 2})
        phone.send_raw('{"cmd": "SETUP_ADD_PAUSE", "from": "peer"}\r\n')
        phone.send({"cmd": "SETUP_ADD_REGION", "regionId": 1})
        state = phone.until("three setlist items", lambda s: len(s["setlist"]) == 3)
        check([(i["regionId"], i["name"], i["pause"]) for i in state["setlist"]] ==
              [(2, 'The "Slow" One', False), (-1, "PAUSE", True), (1, "Opener", False)],
              "setlist %r" % state["setlist"])
        check(state["page"] == "SETLIST_SETUP", "setlist edits open the setup page")
        check(state["setup"]["songCount"] == 2 and state["setup"]["musicTime"] == "00:00:40",
              "setup totals %r" % state["setup"])

        # Unknown and lower-case commands, and broken lines, do nothing; the server stays up.
        phone.send_raw('{"cmd":"setup_add_pause"}\n{"cmd":"DANCE"}\nnot json at all\n{"cmd":\n\n')
        phone.send({"cmd": "OPTIONS_LIVE_MARKERS", "enabled": False})
        state = phone.until("marker names off", lambda s: s["showMarkerNamesInLiveMode"] is False)
        check(len(state["setlist"]) == 3, "ignored lines changed nothing")

        phone.send({"cmd": "PROJECT_TRACK_MUTE", "trackIndex": 0, "muted": True})
        state = phone.until("track 0 muted", lambda s: s["soundCheck"][0]["muted"] is True)
        check(state["page"] == "SOUND_CHECK", "mute opens the sound-check page")

        phone.send({"cmd": "PRACTISE_RATE", "rate": 0.82})
        phone.send({"cmd": "PRACTISE_RATE", "rate": 0.8})
        state = phone.until("rate 0.8", lambda s: s["practise"]["rate"] == 0.8)
        check(state["playbackRate"] == 0.8, "the host plays at the practise rate")

        phone.send({"cmd": "MODE_LIVE"})
        phone.until("live page", lambda s: s["page"] == "LIVE" and s["playbackRate"] == 1.0)
        phone.send({"cmd": "LIVE_START_SHOW"})
        state = phone.until("show playing", lambda s: s["showStatus"] == "LIVE" and s["playing"])
        check(state["currentIndex"] == 0, "the show starts with the first song")
        phone.send({"cmd": "LIVE_STOP"})
        state = phone.until("stopped", lambda s: not s["playing"] and s["liveTransport"] == "REPLAY")
        phone.send({"cmd": "LIVE_END_SHOW"})
        phone.until("show finished", lambda s: s["showStatus"] == "FINISHED" and s["page"] == "FINISHED")

        phone.close()
        code = standin.quit()
        standin = None
        check(code == 0, "the stand-in ends cleanly, exit %r" % code)
    finally:
        if standin is not None:
            standin.quit()
        shutil.rmtree(work, ignore_errors=True)
    print("protocol peer: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
