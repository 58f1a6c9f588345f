#!/usr/bin/env python3
"""Discovery against the stand-in program, as someone on the band's network would try it: a flood
of requests from forty addresses draws at most two replies a second for each of them, while a phone
beside them that asks every 0.6 s gets every answer; a long project name comes back cut at 200
bytes, and no other socket can take the discovery port while the module runs, not even one asking
for address reuse.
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
from loopback import phone_address  # noqa: E402
from programs import Programs, check, parse_arguments  # noqa: E402

DISCOVERY_PORT = 48193
REQUEST = b"KESTRYL_DISCOVER"
SENDERS = 40
FLOOD_INTERVAL = 0.05
# Three of the phone's requests never fall within one window of the reply limit, even when the load
# of the machine delays one of them on its way by a few tenths of a second.
PHONE_INTERVAL = 0.6
# Two replies to one address in any 0.9 s; the replies are timed where they arrive, so a little slack.
WINDOW = 0.8
PER_ADDRESS_IN_WINDOW = 2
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
    """Requests from SENDERS loopback addresses without pause, and from a phone at an address of its own
    every PHONE_INTERVAL (counted from its last request: a late one is not made up for by a burst); returns (arrival, address) of every reply to the flood, and how many requests the
    phone sent and how many replies it got."""
    senders = [udp_socket(phone_address(i)) for i in range(SENDERS)]
    phone = udp_socket(phone_address(SENDERS))
    replies = []
    asked = answered = 0
    try:
        start = time.monotonic()
        next_flood = next_ask = start
        deadline = start + duration
        while True:
            now = time.monotonic()
            if now >= next_flood and now < deadline:
                for sock in senders:
                    sock.sendto(REQUEST, ("127.0.0.1", DISCOVERY_PORT))
                next_flood += FLOOD_INTERVAL
            if now >= next_ask and now < deadline:
                phone.sendto(REQUEST, ("127.0.0.1", DISCOVERY_PORT))
                asked += 1
                next_ask = now + PHONE_INTERVAL
            if now >= deadline + 1.0:  # the last replies' time to arrive
                break
            wait = max(0.0, min(next_flood, next_ask, deadline + 1.0) - time.monotonic())
            ready, _, _ = select.select(senders + [phone], [], [], wait)
            for sock in ready:
                raw, sender = sock.recvfrom(4096)
                check(sender[1] == DISCOVERY_PORT, "a reply from the discovery port")
                check(len(raw) < 1024, "a reply of %d bytes" % len(raw))
                if sock is phone:
                    answered += 1
                else:
                    replies.append((time.monotonic(), sock.getsockname()[0]))
    finally:
        for sock in senders + [phone]:
            sock.close()
    return replies, asked, answered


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
        replies, asked, answered = flood(3.0)
        check(replies, "the flood is answered at all")
        by_address = {}
        for t, address in replies:
            by_address.setdefault(address, []).append(t)
        for address, arrivals in by_address.items():
            for i, start in enumerate(arrivals):
                within = sum(1 for t in arrivals[i:] if t - start < WINDOW)
                check(within <= PER_ADDRESS_IN_WINDOW, "%s: %d replies within %.1f s" % (address, within, WINDOW))
        check(len(by_address) == SENDERS, "every flooding address has its share: %d" % len(by_address))
        check(answered == asked, "the phone beside the flood got %d answers of %d" % (answered, asked))

        # The responder is still there for an honest phone.
        time.sleep(1.0)
        check(first_reply(programs.timeout)["port"] == reply["port"], "still answering")
        check(standin.quit() == 0, "quit exits 0")
        standin = None
        print("discovery flood: %d replies to %d flooding addresses, the phone beside them %d of %d: all checks passed"
              % (len(replies), SENDERS, answered, asked))
    finally:
        if standin is not None:
            standin.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
