#!/usr/bin/env python3
"""Peers that are no well-behaved phones, against the stand-in program while a show plays, in both
trees (under Wine the DLL's own sockets): a web page's cross-site POST of commands to the line port,
a crowd of slow connections from one address beside a real phone's page load, one address holding
every line connection it can, and a flood of blank lines from one address while a phone works beside
it and the host quits. Each peer costs only itself; the show plays on, the phone is answered, the tick
keeps its pace and the host exits at once. It prints its figures.
"""
import json
import os
import select
import shutil
import socket
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from loopback import phone_address  # noqa: E402
from page_peer import Page, find_page_port, http_get  # noqa: E402
from programs import Programs, check, parse_arguments  # noqa: E402
from protocol_peer_test import Phone, discover  # noqa: E402

SLOW_CONNECTIONS = 200
PAGE_CONNECTIONS_PER_ADDRESS = 16
LINE_CONNECTIONS_PER_ADDRESS = 32
FLOODERS = 4
ROUND_TRIPS = 10
# Bounds for a loaded machine (and Wine): what failed before was seconds, and never ending.
ROUND_TRIP_BOUND = 2.0
STATE_GAP_BOUND = 1.0
EXIT_BOUND = 10.0


def read_until_closed(sock, timeout):
    """Everything the server sends until it closes; None when it has not closed in time."""
    sock.settimeout(timeout)
    data = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            chunk = sock.recv(65536)
        except socket.timeout:
            return None
        except ConnectionResetError:
            return data
        if not chunk:
            return data
        data += chunk
    return None


def states_for(phone, seconds):
    """The state lines the phone reads for `seconds`, with their arrival times."""
    states = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        states.append((time.monotonic(), phone.state()))
    return states


def check_show_plays(phone, what):
    states = states_for(phone, 1.5)
    check(states, "no state lines after " + what)
    for _, state in states:
        check(state["showStatus"] == "LIVE" and state["playing"], "after %s the show stopped: %s %r"
              % (what, state["showStatus"], state["playing"]))


def cross_site_post(tcp_port, phone):
    """What a browser sends for a web page that posts text/plain to the line port, one command a line."""
    body = '{"cmd":"LIVE_STOP"}\n{"cmd":"LIVE_END_SHOW"}\n'
    head = ("POST / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: http://evil.example\r\n"
            "Content-Type: text/plain;charset=UTF-8\r\nContent-Length: %d\r\n\r\n" % (tcp_port, len(body)))
    sock = socket.create_connection(("127.0.0.1", tcp_port), timeout=10, source_address=(phone_address(), 0))
    try:
        sock.sendall((head + body).encode("ascii"))
        answer = read_until_closed(sock, 10.0)
    finally:
        sock.close()
    check(answer is not None, "the POST's connection is closed at once")
    check(answer.count(b"\n") <= 1 and b"STATE" not in answer, "the POST got only the welcome: %r" % answer[:200])
    check_show_plays(phone, "a cross-site POST of LIVE_STOP and LIVE_END_SHOW")


def slow_page_connections(page_port, tcp_port):
    """Connections from one address that never send a request, then a phone's page load from another."""
    crowd_address = phone_address()
    crowd = []
    try:
        for _ in range(SLOW_CONNECTIONS):
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.bind((crowd_address, 0))
            sock.settimeout(10)
            sock.connect(("127.0.0.1", page_port))
            crowd.append(sock)
        started = time.monotonic()
        for path, kind in (("/", "text/html"), ("/manifest.webmanifest", "json"), ("/icon.png", "image/png")):
            status, fields, _ = http_get(page_port, path)
            check(status == 200 and kind in fields["content-type"], "%s beside the crowd: %r" % (path, status))
        page = Page(page_port)
        check(page.status == 101, "the page's WebSocket beside the crowd: %r" % page.status)
        check(json.loads(page.message()).get("port") == tcp_port, "the page's welcome")
        loaded = time.monotonic() - started
        page.close()
        # The crowd beyond its address's share was answered 503 and closed at once.
        refused = 0
        pending = list(crowd)
        deadline = time.monotonic() + 5.0
        while pending and refused < SLOW_CONNECTIONS - PAGE_CONNECTIONS_PER_ADDRESS and time.monotonic() < deadline:
            ready, _, _ = select.select(pending, [], [], max(0.0, deadline - time.monotonic()))
            for sock in ready:
                pending.remove(sock)
                if (read_until_closed(sock, 5.0) or b"").startswith(b"HTTP/1.1 503"):
                    refused += 1
        check(refused == SLOW_CONNECTIONS - PAGE_CONNECTIONS_PER_ADDRESS,
              "%d of %d slow connections refused" % (refused, SLOW_CONNECTIONS))
    finally:
        for sock in crowd:
            sock.close()
    print("a page loaded in %.2f s beside %d slow connections from one address (%d refused at once)"
          % (loaded, SLOW_CONNECTIONS, refused))


def hogged_line_connections(tcp_port):
    """One address takes every line connection it can; a phone from another still gets in."""
    hog_address = phone_address()
    hogs = []
    try:
        for _ in range(LINE_CONNECTIONS_PER_ADDRESS + 8):
            sock = socket.create_connection(("127.0.0.1", tcp_port), timeout=10, source_address=(hog_address, 0))
            hogs.append(sock)
        welcomed = closed = 0
        for sock in hogs:
            sock.settimeout(10)
            first = sock.recv(1)
            if first == b"{":
                welcomed += 1
            elif first == b"":
                closed += 1
        check(welcomed == LINE_CONNECTIONS_PER_ADDRESS and closed == 8,
              "one address: %d welcomed, %d closed on accept" % (welcomed, closed))
        other = Phone(tcp_port, 10.0, source=phone_address())
        check(json.loads(other.line())["type"] == "WELCOME", "a phone beside the hog is welcomed")
        other.close()
    finally:
        for sock in hogs:
            sock.close()


def flood_blank_lines(tcp_port, flooding, counts):
    """Blank lines without pause from one address, connecting again whenever the module cuts it off."""
    chunk = b"\n\r\n \t\r\n" * 8192
    address = phone_address(1000)
    while flooding.is_set():
        try:
            sock = socket.create_connection(("127.0.0.1", tcp_port), timeout=2, source_address=(address, 0))
        except OSError:
            time.sleep(0.01)  # the listener is gone (the host quits) or full: try again
            continue
        counts["connections"] += 1
        try:
            while flooding.is_set():
                sock.sendall(chunk)
        except OSError:
            counts["cut off"] += 1
        finally:
            sock.close()


def blank_line_flood(standin, tcp_port, phone):
    """Returns the exit code of the stand-in, which is told to quit while the flood goes on."""
    flooding = threading.Event()
    flooding.set()
    counts = {"connections": 0, "cut off": 0}
    flooders = [threading.Thread(target=flood_blank_lines, args=(tcp_port, flooding, counts), daemon=True)
                for _ in range(FLOODERS)]
    for flooder in flooders:
        flooder.start()
    try:
        time.sleep(0.5)  # the flood under way (not needed for correctness)
        trips = []
        for trip in range(ROUND_TRIPS):
            wanted = trip % 2 == 0
            sent = time.monotonic()
            phone.send({"cmd": "OPTIONS_LIVE_MARKERS", "enabled": wanted})
            phone.until("the option %r" % wanted, lambda s: s["showMarkerNamesInLiveMode"] is wanted)
            trips.append(time.monotonic() - sent)
        states = states_for(phone, 3.0)
        gaps = [b[0] - a[0] for a, b in zip(states, states[1:])]
        check(all(s["playing"] and s["showStatus"] == "LIVE" for _, s in states), "the show played on")
        check(max(trips) < ROUND_TRIP_BOUND, "a round trip beside the flood took %.2f s" % max(trips))
        check(gaps and max(gaps) < STATE_GAP_BOUND, "state lines %.2f s apart beside the flood" % max(gaps or [0]))
        check(counts["cut off"] >= 1, "the flooders were cut off: %r" % counts)
        phone.close()
        started = time.monotonic()
        code = standin.quit()
        took = time.monotonic() - started
    finally:
        flooding.clear()
        for flooder in flooders:
            flooder.join(timeout=10)
    check(code == 0, "the host quits cleanly during the flood: %r" % code)
    check(took < EXIT_BOUND, "the host took %.2f s to quit during the flood" % took)
    print("blank-line flood from %d connections (%d cut off): round trip median %.0f ms, longest %.0f ms; "
          "state lines at most %.0f ms apart; the host quit in %.2f s"
          % (counts["connections"], counts["cut off"], 1000 * sorted(trips)[len(trips) // 2], 1000 * max(trips),
             1000 * max(gaps), took))
    return code


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt_hostile_")
    standin = None
    try:
        name = "hostile peers %d" % os.getpid()
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        tcp_port = discover(name, programs.timeout)["port"]
        page_port = find_page_port(tcp_port, programs.timeout)
        phone = Phone(tcp_port, programs.timeout)
        check(json.loads(phone.line())["type"] == "WELCOME", "the welcome")
        phone.send({"cmd": "MODE_LIVE"})
        phone.send({"cmd": "LIVE_START_SHOW"})
        phone.until("the show playing", lambda s: s["showStatus"] == "LIVE" and s["playing"])

        cross_site_post(tcp_port, phone)
        slow_page_connections(page_port, tcp_port)
        hogged_line_connections(tcp_port)
        check_show_plays(phone, "the crowds")
        blank_line_flood(standin, tcp_port, phone)
        standin = None
    finally:
        if standin is not None:
            standin.quit()
        shutil.rmtree(work, ignore_errors=True)
    print("hostile peers: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
