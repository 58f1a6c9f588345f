#!/usr/bin/env python3
"""The phone page's server against a browser written independently of the module (tests/support/
page_peer.py, from the HTTP and WebSocket standards): what it serves, the WebSocket round trip,
and every bound that keeps a venue's network and a stalled phone from hurting the show. Under Wine
the page and one round trip against the DLL."""
import json
import os
import re
import shutil
import socket
import struct
import sys
import tempfile
import time
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from page_peer import Closed, Page, PageStore, find_page_port, http_get  # noqa: E402
from programs import Programs, check, parse_arguments  # noqa: E402
from protocol_peer_test import Phone, discover, strict_loads  # noqa: E402

# What a page keeps, once it has had every list and every field once.
PAGE_KEYS = {"projectName", "page", "showStatus", "playing", "currentIndex", "showMarkerNamesInLiveMode",
             "showTimeSignatureAndBpm", "currentMarkerName", "selectedIndex", "showElapsed", "showRemaining",
             "playbackRemaining", "hasDelay", "delaySeconds", "liveTransport", "timeSignature", "bpm",
             "playbackRate", "repeat", "autoStartShow", "autoStartHour", "autoStartMinute", "regions", "setlist",
             "setup", "soundCheck", "practise", "remote", "ready", "report", "notice"}
stores = {}
messages_read = {}


def read(page):
    """The page's next message, parsed as strictly as a phone's parser would."""
    raw = page.message()
    strict_loads(raw)
    return json.loads(raw)


def state_of(page):
    """The page's state after its next NOW message (lists before it are taken on the way); every
    message is strict JSON, and the first NOW makes the state whole."""
    store = stores.setdefault(id(page), PageStore())
    while True:
        kind = store.take(read(page))
        messages_read[id(page)] = messages_read.get(id(page), 0) + 1
        if kind == "NOW":
            break
    state = store.state
    check(state.keys() == PAGE_KEYS, "page keys %r" % sorted(state.keys()))
    for key in ("showElapsed", "showRemaining", "playbackRemaining", "delaySeconds"):
        check(isinstance(state[key], int), "%s in whole seconds: %r" % (key, state[key]))
    check(sorted(state["ready"].keys()) == ["fixes", "headline", "lines", "read"] and
          sorted(state["report"].keys()) == ["csv", "file", "summary"],
          "the ready check and the report: %r %r" % (state["ready"], state["report"]))
    latest_state[id(page)] = state
    return state


def until(page, what, predicate, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        state = state_of(page)
        if predicate(state):
            return state
    raise AssertionError("the page never saw " + what)


def settle(page, clients):
    """Waits for `clients` clients, changing an option on the way: a state line is sent only when
    something changed, and the count may have settled before this call."""
    flip = not state_of_now(page)["showMarkerNamesInLiveMode"]
    page.send(json.dumps({"cmd": "OPTIONS_LIVE_MARKERS", "enabled": flip}))
    return until(page, "%d clients" % clients,
                 lambda s: s["showMarkerNamesInLiveMode"] is flip and s["remote"]["clients"] == clients)


latest_state = {}


def state_of_now(page):
    """The last state the page read (a new page's first state is read here)."""
    return latest_state[id(page)] if id(page) in latest_state else state_of(page)


def open_page(port, tcp_port):
    page = Page(port)
    check(page.status == 101, "the upgrade: %r" % page.status)
    store = stores.setdefault(id(page), PageStore())
    check(store.take(read(page)) == "HELLO", "the first message greets")
    hello = store.hello
    check(hello["port"] == tcp_port and hello["protocol"] == 2 and re.fullmatch(r"\d+\.\d+\.\d+", hello["version"]),
          "hello %r" % hello)
    return page


def check_served(port):
    status, fields, body = http_get(port, "/")
    check(status == 200 and fields["content-type"].startswith("text/html"), "the page: %r %r" % (status, fields))
    check("default-src 'none'" in fields.get("content-security-policy", ""), "the page may load nothing else")
    page = body.decode("utf-8")
    outside = [m for m in re.findall(r"""(?:src|href)\s*=\s*["']([^"']*)""", page) if not m.startswith("/")]
    check(not outside and "url(" not in page and "@import" not in page, "the page refers only to itself")
    check('new WebSocket(' in page, "the page talks over a WebSocket")

    status, fields, body = http_get(port, "/manifest.webmanifest")
    check(status == 200 and "json" in fields["content-type"], "the manifest: %r" % status)
    manifest = json.loads(body)
    check(manifest["display"] in ("fullscreen", "standalone") and manifest["start_url"] == "/", "manifest %r" % manifest)
    check("orientation" not in manifest, "the installed page turns with the phone: %r" % manifest)
    check(sorted(icon["sizes"] for icon in manifest["icons"]) == ["192x192", "512x512"], "icons %r" % manifest)
    for icon in manifest["icons"]:
        status, fields, body = http_get(port, icon["src"])
        check(status == 200 and fields["content-type"] == "image/png", "the icon %s: %r" % (icon["src"], status))
        check_icon(body, int(icon["sizes"].split("x")[0]))


def check_icon(png, size):
    """The PNG read with zlib alone: its size, a compressed picture, the dark ground in the corner
    and the amber bolt in the middle."""
    check(png.startswith(b"\x89PNG\r\n\x1a\n"), "a PNG")
    chunks, at = {}, 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        data = png[at + 8:at + 8 + length]
        check(zlib.crc32(kind + data) == struct.unpack(">I", png[at + 8 + length:at + 12 + length])[0],
              "chunk %r's check sum" % kind)
        chunks[kind] = chunks.get(kind, b"") + data
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    check((width, height, depth, colour) == (size, size, 8, 2), "icon header %r" % ((width, height, depth, colour),))
    raw_size = size * (1 + 3 * size)
    check(len(png) < raw_size // 8, "the %d px icon is compressed: %d bytes" % (size, len(png)))
    raw = zlib.decompress(chunks[b"IDAT"])
    check(len(raw) == raw_size and all(raw[y * (1 + 3 * size)] == 0 for y in range(size)), "icon rows")

    def pixel(x, y):
        at = y * (1 + 3 * size) + 1 + 3 * x
        return tuple(raw[at:at + 3])
    check(pixel(0, 0) == (0x15, 0x15, 0x15) and pixel(size - 1, size - 1) == (0x15, 0x15, 0x15), "the ground")
    check(pixel(size // 2, size // 2) == (0xE8, 0xA3, 0x3D), "the bolt: %r" % (pixel(size // 2, size // 2),))


def check_refusals(port):
    cases = [
        ("GET", "/nothing", None, {}, 404),
        ("GET", "/favicon.ico", None, {}, 404),
        ("POST", "/", None, {"Content-Length": "0"}, 404),
        ("PUT", "/ws", None, {"Content-Length": "0"}, 404),
        ("GET", "/ws", None, {}, 426),
        ("GET", "/?from=home", None, {}, 200),
        ("GET", "/", "localhost:%d" % port, {}, 200),
        ("GET", "/", "127.0.0.1", {}, 200),
        ("GET", "/", "[::1]:%d" % port, {}, 200),
        ("GET", "/", "rebound.example:%d" % port, {}, 400),
        ("GET", "/", "127.0.0.1.rebound.example", {}, 400),
        ("GET", "/", False, {}, 400),
        ("GET", "/", "127.0.0.1:port", {}, 400),
    ]
    for method, path, host, fields, expected in cases:
        status = http_get(port, path, host=host, fields=fields, method=method)[0]
        check(status == expected, "%s %s Host %r: %r, expected %r" % (method, path, host, status, expected))
    status = http_get(port, "/", fields={"X-Padding": "x" * 9000})[0]
    check(status == 431, "a request head over 8 KiB: %r" % status)
    # The limit is the whole head's, request line and final empty line included: 8192 bytes pass.
    for size, expected in [(8192, 200), (8193, 431), (8192 + 100, 431)]:
        start = "GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\nX-Padding: " % port
        head = start + "x" * (size - len(start) - 4) + "\r\n\r\n"
        check(len(head) == size, "the head is %d bytes" % len(head))
        status = http_get(port, "/", raw_head=head.encode("latin-1"))[0]
        check(status == expected, "a head of %d bytes: %r, expected %r" % (size, status, expected))
    # One Host field only: a second could name another host to whatever reads the first.
    for hosts in (["127.0.0.1:%d" % port] * 2, ["127.0.0.1:%d" % port, "rebound.example"]):
        head = "GET / HTTP/1.1\r\n" + "".join("Host: %s\r\n" % h for h in hosts) + "Connection: close\r\n\r\n"
        status = http_get(port, "/", raw_head=head.encode("latin-1"))[0]
        check(status == 400, "two Host fields %r: %r" % (hosts, status))
    # HEAD is answered as GET is, without the body.
    for path in ("/", "/manifest.webmanifest", "/icon.png", "/nothing"):
        got_status, got_fields, got_body = http_get(port, path)
        status, fields, body = http_get(port, path, method="HEAD")
        check(status == got_status and body == b"", "HEAD %s: %r with %d bytes" % (path, status, len(body)))
        check(fields.get("content-length") == str(len(got_body)) and fields["content-type"] == got_fields["content-type"],
              "HEAD %s describes the body GET has: %r" % (path, fields))

    own = "127.0.0.1:%d" % port
    for origin, host, expected in [
        ("http://evil.example", None, 403),
        ("http://127.0.0.1:48204", None, 403),
        ("http://127.0.0.1:8080", None, 403),
        ("http://127.0.0.1:%d" % (48195 if port == 48194 else 48194), None, 101 if 48194 <= port <= 48203 else 403),
        ("https://" + own, None, 403),
        ("null", None, 403),
        ("http://localhost:%d" % port, "localhost:%d" % port, 101),
        (None, None, 101),
        ("same", "rebound.example:%d" % port, 400),
    ]:
        page = Page(port, origin=origin, host=host)
        check(page.status == expected, "upgrade with Origin %r, Host %r: %r" % (origin, host, page.status))
        page.close()


def quiet(page, seconds):
    """Reads messages until none has come for `seconds`."""
    saved = page.timeout
    page.timeout = seconds
    try:
        while True:
            page.message()
    except (AssertionError, TimeoutError):
        return  # nothing within `seconds`
    finally:
        page.timeout = saved


def check_close_codes(port):
    """A close code the standard allows is answered with itself; any other fails the connection
    with 1002 (protocol error). A close that meets a state line on its way is answered by ending
    the connection without a frame (the frame cannot go out inside the line), so each code is tried
    until it found the page quiet, at most three times; no other answer is ever right."""
    for code, answer in [(1000, 1000), (1001, 1001), (3000, 3000), (4999, 4999), (5000, 1002), (65535, 1002),
                         (1005, 1002), (1016, 1002), (2999, 1002), (999, 1002)]:
        answers = []
        for _ in range(3):
            page = Page(port)
            try:
                page.message()  # the welcome
                quiet(page, 0.3)
                page.send_close(code)
                page.close_code = None
                check(page.closed_within(5.0), "a close with %d ends the page" % code)
                answers.append(page.close_code)
            finally:
                page.close()
            if page.close_code == answer:
                break
        check(answers[-1] == answer and all(a in (answer, None) for a in answers),
              "a close with %d answered with %r, expected %d" % (code, answers, answer))


def check_blank_message_flood(port, tcp_port, witness):
    """Empty messages count against a page's share like command lines: a flood of them closes that
    page, and another page is still served."""
    flooder = open_page(port, tcp_port)
    try:
        for _ in range(300):
            flooder.send("")
        check(flooder.closed_within(5.0), "a flood of empty messages closes the page")
    finally:
        flooder.close()
    settle(witness, 2)


def sanitized(pid):
    """AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there."""
    with open("/proc/%d/maps" % pid) as maps:
        return "asan" in maps.read()


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77
    work = tempfile.mkdtemp(prefix="gigbolt_page_")
    standin = None
    pages = []
    try:
        name = "page peer %d" % os.getpid()
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        tcp_port = discover(name, programs.timeout)["port"]
        port = find_page_port(tcp_port, programs.timeout)
        check_served(port)

        # The round trip: welcome, state, a command line that changes the state.
        page = open_page(port, tcp_port)
        pages.append(page)
        state = state_of(page)
        check(state["projectName"] == name, "the state of this instance")
        wanted = not state["showMarkerNamesInLiveMode"]
        page.send(json.dumps({"cmd": "OPTIONS_LIVE_MARKERS", "enabled": wanted}))
        until(page, "the option changed", lambda s: s["showMarkerNamesInLiveMode"] is wanted)
        if programs.windows:
            print("page peer (Windows): the page and a WebSocket round trip passed")
            return 0

        check_refusals(port)
        check_close_codes(port)

        # Pages count as clients beside a TCP phone; silent refusals keep the page open.
        phone = Phone(tcp_port, programs.timeout)
        phone.line()
        second = open_page(port, tcp_port)
        pages.append(second)
        settle(second, 3)
        # Refused silently, the page stays: unknown, broken, empty, a second line smuggled into one
        # message, and a binary message.
        rate = '{"cmd":"PRACTISE_RATE","rate":0.5}'
        for junk in ['{"cmd":"DANCE"}', "not json", '{"cmd":"PING"}\n' + rate, rate + "\r\n", ""]:
            second.send(junk)
        second.send_binary(rate.encode("ascii"))
        state = settle(second, 3)
        check(state["practise"]["rate"] != 0.5, "a refused message acted: rate %r" % state["practise"]["rate"])
        phone.close()
        settle(second, 2)
        check_blank_message_flood(port, tcp_port, second)

        # A message over 64 KiB ends that page only.
        big = Page(port)
        big.message()
        big.send(json.dumps({"cmd": "PING", "pad": "x" * (64 * 1024)}))
        check(big.closed_within(5.0), "a message over 64 KiB closes the page")
        big.close()
        settle(second, 2)

        # 64 pages at most: the next is refused with 503 and closed.
        while len(pages) < 64:
            pages.append(open_page(port, tcp_port))
        settle(second, 64)
        refused = Page(port)
        check(refused.status == 503, "the 65th page: %r" % refused.status)
        refused.close()
        for extra in pages[2:]:
            extra.close()
        del pages[2:]
        settle(second, 2)

        # Pages that never read while the show plays: the others keep getting fresh states, and the
        # module's memory stays flat, since a page is owed one message at a time.
        stalled = [Page(port, receive_buffer=4096) for _ in range(4)]
        pages += stalled
        second.send('{"cmd":"MODE_LIVE"}')
        second.send('{"cmd":"LIVE_START_SHOW"}')
        until(second, "the show playing", lambda s: s["showStatus"] == "LIVE" and s["playing"])
        time.sleep(1.5)  # let the stalled pages' buffers fill
        before = resident_kib(standin.proc.pid)
        clocks = []
        end = time.monotonic() + 6.0
        while time.monotonic() < end:
            clocks.append(state_of(second)["showElapsed"])
        after = resident_kib(standin.proc.pid)
        check(len(clocks) >= 5 and clocks[-1] >= clocks[0] + 4,
              "the reading page kept getting its clock: %r" % clocks)
        if not sanitized(standin.proc.pid):
            check(after - before < 2048, "memory grew by %d KiB with stalled pages" % (after - before))
        # Once a stalled page reads, it soon has the current clock, not a backlog of old ones.
        latest = clocks[-1]
        reader = stalled[0]
        stores[id(reader)] = PageStore()
        stores[id(reader)].take(read(reader))  # the greeting
        reading_from = time.monotonic()
        while state_of(reader)["showElapsed"] < latest:
            pass
        # What it still gets is what the system's buffers took: a few small messages a second.
        check(time.monotonic() - reading_from < 2.0, "a stalled page took %.1f s to catch up"
              % (time.monotonic() - reading_from))
        drained = messages_read[id(reader)]
        print("a page stalled for 6 s caught up after %d messages; memory %+d KiB" % (drained, after - before))

        # A page that hears nothing new is still sent a beat at least once a second.
        page_quiet = second
        quiet_from = time.monotonic()
        beats = 0
        while time.monotonic() - quiet_from < 3.0:
            started = time.monotonic()
            page_quiet.message()
            check(time.monotonic() - started < 1.5, "a second without a message")
            beats += 1
        check(beats >= 3, "%d messages in 3 s" % beats)

        second.send('{"cmd":"LIVE_STOP"}')
        for each in pages:
            each.close()
        pages = []
        started = time.monotonic()
        code = standin.quit()
        standin = None
        check(code == 0, "the stand-in ends cleanly, exit %r" % code)
        print("unload with pages just closed took %.2f s" % (time.monotonic() - started))
    finally:
        for each in pages:
            each.close()
        if standin is not None:
            standin.quit()
        shutil.rmtree(work, ignore_errors=True)
    print("page peer: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
