#!/usr/bin/env python3
"""Discovery against the stand-in program, as someone on the band's network would try it: a flood of
requests from many addresses draws at most twenty replies a second and one per address a quarter
second, a long project name comes back cut at 200 bytes, and no other socket can take the discovery
port while the module runs, not even one asking for address reuse.
"""
import json
import os
import select
import shutil
import socket
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from programs import Programs, check, parse_arguments  # noqa: E402

DISCOVERY_PORT = 48193
REQUEST = b"KESTRYL_DISCOVER"
SENDERS = 40
REQUESTS_EACH = 25
# Twenty replies in any second; the replies are timed where they arrive, so a little slack.
WINDOW = 0.9
MOST_IN_WINDOW = 20
PER_ADDRESS_GAP = 0.2
# Two hundred bytes of "é": the reply's name must end on a character boundary.
LONG_NAME = "\u00e9" * 110


def udp_socket(address):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((address, 0))
    return sock


def first_reply(timeout, wanted=lambda reply: reply["projectName"] != "Untitled Project"):
    """The first reply that names the project (the module learns the name on its first tick)."""
    sock = udp_socket("127.0.0.1")
    try:
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            sock.sendto(REQUEST, ("127.0.0.1", DISCOVERY_PORT))
            sock.settimeout(0.3)
            try:
                raw, _ = sock.recvfrom(4096)
            except socket.timeout:
                continue
            reply = json.loads(raw.decode("utf-8"))
            if wanted(reply):
                return reply
    finally:
        sock.close()
    raise AssertionError("no discovery reply")


def check_port_cannot_be_taken():
    for options in ((), (socket.SO_REUSEADDR,), (socket.SO_REUSEADDR, getattr(socket, "SO_REUSEPORT", None))):
        for address in ("0.0.0.0", "127.0.0.1"):
            sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            try:
                for option in options:
                    if option is not None:
                        sock.setsockopt(socket.SOL_SOCKET, option, 1)
                try:
                    sock.bind((address, DISCOVERY_PORT))
                except OSError:
                    continue
                raise AssertionError("another socket bound %s:%d with options %r" % (address, DISCOVERY_PORT, options))
            finally:
                sock.close()


def flood(duration):
    """Requests from SENDERS loopback addresses; returns (arrival, sender address) of every reply."""
    senders = [udp_socket("127.0.0.%d" % (10 + i)) for i in range(SENDERS)]
    replies = []
    try:
        for _ in range(REQUESTS_EACH):
            for sock in senders:
                sock.sendto(REQUEST, ("127.0.0.1", DISCOVERY_PORT))
        deadline = time.monotonic() + duration
        while time.monotonic() < deadline:
            ready, _, _ = select.select(senders, [], [], max(0.0, deadline - time.monotonic()))
            for sock in ready:
                raw, sender = sock.recvfrom(4096)
                check(sender[1] == DISCOVERY_PORT, "a reply from the discovery port")
                check(len(raw) < 1024, "a reply of %d bytes" % len(raw))
                replies.append((time.monotonic(), sock.getsockname()[0]))
    finally:
        for sock in senders:
            sock.close()
    return replies


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt-discovery-")
    standin = None
    try:
        standin = programs.start_standin_named(programs.fixture("short_show.rpp"), work, LONG_NAME)
        reply = first_reply(programs.timeout)
        name = reply["projectName"].encode("utf-8")
        check(name == ("\u00e9" * 100).encode("utf-8"), "the name cut at 200 bytes: %r" % reply)

        check_port_cannot_be_taken()

        time.sleep(1.0)  # the first reply's second is over
        replies = flood(2.5)
        check(replies, "the flood is answered at all")
        times = [t for t, _ in replies]
        for i, start in enumerate(times):
            within = sum(1 for t in times[i:] if t - start < WINDOW)
            check(within <= MOST_IN_WINDOW, "%d replies within %.1f s" % (within, WINDOW))
        by_address = {}
        for t, address in replies:
            by_address.setdefault(address, []).append(t)
        for address, arrivals in by_address.items():
            gaps = [b - a for a, b in zip(arrivals, arrivals[1:])]
            check(all(g >= PER_ADDRESS_GAP for g in gaps), "%s answered %.3f s apart" % (address, min(gaps or [1])))
        check(len(by_address) > 1, "more than one address answered")

        # The responder is still there for an honest phone.
        time.sleep(1.0)
        check(first_reply(programs.timeout)["port"] == reply["port"], "still answering")
        check(standin.quit() == 0, "quit exits 0")
        standin = None
        print("discovery flood: %d replies to %d requests: all checks passed" % (len(replies), SENDERS * REQUESTS_EACH))
    finally:
        if standin is not None:
            standin.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
