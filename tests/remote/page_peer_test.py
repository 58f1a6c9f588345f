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
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from page_peer import Closed, Page, find_page_port, http_get  # noqa: E402
from programs import Programs, check, parse_arguments  # noqa: E402
from protocol_peer_test import Phone, check_state_shape, discover, strict_loads  # noqa: E402


def state_of(page):
    """The next message, which must be a state line of the protocol's shape."""
    state = strict_loads(page.message())
    check_state_shape(state)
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
    welcome = page.message()
    check(welcome == b'{"type":"WELCOME","protocol":2,"port":%d}' % tcp_port, "welcome %r" % welcome)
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
    icon = manifest["icons"][0]
    status, fields, body = http_get(port, icon["src"])
    check(status == 200 and fields["content-type"] == "image/png", "the icon: %r" % status)
    try:
        from PIL import Image
        import io
        picture = Image.open(io.BytesIO(body))
        picture.load()
        check("%dx%d" % picture.size == icon["sizes"], "icon size %r, manifest %r" % (picture.size, icon["sizes"]))
    except ImportError:
        check(body.startswith(b"\x89PNG\r\n\x1a\n"), "a PNG")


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
        ("http://127.0.0.1:%d" % (port + 1), None, 403),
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
        # module's memory stays flat, since a stalled page holds two state lines at most.
        stalled = [Page(port, receive_buffer=4096) for _ in range(4)]
        pages += stalled
        second.send('{"cmd":"MODE_LIVE"}')
        second.send('{"cmd":"LIVE_START_SHOW"}')
        until(second, "the show playing", lambda s: s["showStatus"] == "LIVE" and s["playing"])
        time.sleep(1.5)  # let the stalled pages' buffers fill
        before = resident_kib(standin.proc.pid)
        positions = []
        end = time.monotonic() + 6.0
        while time.monotonic() < end:
            positions.append(state_of(second)["position"])
        after = resident_kib(standin.proc.pid)
        check(len(positions) > 40 and positions[-1] > positions[0] + 4.0,
              "the reading page kept getting states: %d, %r .. %r" % (len(positions), positions[0], positions[-1]))
        if not sanitized(standin.proc.pid):
            check(after - before < 2048, "memory grew by %d KiB with stalled pages" % (after - before))
        # Once a stalled page reads, it soon has the current state, not a backlog of old ones.
        latest = positions[-1]
        drained = 0
        reader = stalled[0]
        reader.message()  # the welcome
        while True:
            drained += 1
            if state_of(reader)["position"] >= latest:
                break
        # What it still gets is what the system's buffers hold, far fewer than the states built.
        check(drained < len(positions) // 2, "a stalled page was sent %d of %d states" % (drained, len(positions)))
        print("a page stalled for 6 s caught up after %d states; memory %+d KiB" % (drained, after - before))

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
