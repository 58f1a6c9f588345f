"""The web remote in a real browser: Debian's Chromium, driven headless by playwright-core
(tests/tools/browser), opens the page that gigbolt-remote web serves on 127.0.0.1 for the stand-in
host running the demo show. The HTTP interface is checked first with Python's own client."""

import http.client
import json
import os
import re
import shutil
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from programs import Programs, Running, check, parse_arguments  # noqa: E402
from remote_programs import discover_own_port  # noqa: E402


def request(port, method, path, body=None, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return response.status, dict(response.getheaders()), response.read().decode("utf-8")
    finally:
        connection.close()


def check_http(port):
    status, headers, page = request(port, "GET", "/")
    check(status == 200 and headers["Content-Type"].startswith("text/html"), "the page: %r" % status)
    check("default-src 'none'" in headers.get("Content-Security-Policy", ""), "the page loads nothing else")
    check(re.search(r"\b(src|href)\s*=|url\(|@import", page) is None, "the page refers to nothing else")
    deadline = time.monotonic() + 10
    status, _, state = request(port, "GET", "/state")
    while status == 503 and time.monotonic() < deadline:  # connected; the first state is on its way
        time.sleep(0.05)
        status, _, state = request(port, "GET", "/state")
    check(status == 200 and json.loads(state)["type"] == "STATE", "the last state: %r %r" % (status, state[:80]))
    json_type = {"Content-Type": "application/json"}
    cases = [
        ({"Content-Type": "text/plain"}, '{"cmd":"PING"}', 415),
        ({}, '{"cmd":"PING"}', 415),
        (json_type, "not json", 400),
        (json_type, '{"cmd":"LIVE_STOP\\n{\\"cmd\\":\\"LIVE_END_SHOW\\"}"}', 400),
        (json_type, '{"cmd":"LIVE_SELECT","index":"1"}', 400),
        (json_type, '{"cmd":"PING","x":' + "1" * 5000 + "}", 413),
        (json_type, '{"cmd":"PING"}', 204),
    ]
    for headers, body, expected in cases:
        status, _, answer = request(port, "POST", "/command", body.encode("utf-8"), headers)
        check(status == expected, "POST %r %r: %r %r" % (headers, body[:60], status, answer))
    check(request(port, "GET", "/nothing")[0] == 404, "an unknown path")


def run(args):
    if args.platform == "windows":
        print("the web remote is part of the native build; its browser test runs there")
        return 77
    programs = Programs(args)
    if programs.not_built(programs.standin, programs.remote):
        return 77
    node = shutil.which("node")
    chromium = shutil.which("chromium")
    if node is None or chromium is None:
        print("skipped: the browser test needs node and chromium (apt-get install nodejs chromium)")
        return 77
    browser_dir = os.path.join(args.source_dir, "tests", "tools", "browser")
    if not os.path.isdir(os.path.join(browser_dir, "node_modules", "playwright-core")):
        print("skipped: playwright-core is not installed; run npm ci in " + browser_dir)
        return 77

    work = tempfile.mkdtemp(prefix="gigbolt_browser_")
    shots = os.path.join(args.build_dir, "artifacts")
    os.makedirs(shots, exist_ok=True)
    standin = web = driver = None
    try:
        name = "browser show %d" % os.getpid()
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        port = discover_own_port(programs, name)

        web = programs.start_remote("web", "--listen", "127.0.0.1:0", "--host", "127.0.0.1", "--port", str(port))
        url = web.expect_start("Gigbolt web remote: open http://127.0.0.1:").split("open ", 1)[1]
        web.expect_start("web remote: connected to 127.0.0.1:%d" % port)
        check_http(int(url.rstrip("/").rsplit(":", 1)[1]))

        env = dict(os.environ, GIGBOLT_CHROMIUM=chromium)
        driver = Running([node, os.path.join(browser_dir, "remote_page.mjs"), url, shots], 180.0, stdin=False,
                         env=env)
        while True:
            line = driver.expect("the browser's next step", lambda l: True)
            if line.startswith("standin: "):
                standin.send(line[len("standin: "):])
            elif line == "ok":
                break
            else:
                print(line)
        check(driver.finish() == 0, "the browser script failed: %r" % driver.errors)
        driver = None
        print("screenshots: " + shots)
    finally:
        for program in (driver, web):
            if program is not None:
                program.stop()
        if standin is not None:
            standin.quit()
        shutil.rmtree(work, ignore_errors=True)
    print("web remote in the browser: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
