"""The phone page in a real browser: Debian's Chromium, driven headless by playwright-core
(tests/remote/browser), opens the page the module serves in the stand-in host running the demo show,
plays it from the page, checks that what it shows is what a TCP phone's state line says at the same
moment, notices by itself when the stand-in hangs (stopped with SIGSTOP) and is back when it runs again,
and finds the module again by itself after the stand-in is restarted."""

import os
import re
import shutil
import signal
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from page_peer import find_page_port  # noqa: E402
from programs import Running, Programs, check, parse_arguments  # noqa: E402
from protocol_peer_test import discover  # noqa: E402

# The song whose region the restarted project no longer has.
GONE_SONG = "Slow Burn"


def without_region(project, name, copy):
    """`project` with the region called `name` (its start and end lines) removed, written to `copy`."""
    with open(project, encoding="utf-8") as source:
        lines = source.read().split("\n")
    start = next(i for i, line in enumerate(lines) if re.match(r'\s*MARKER (\d+) \S+ "%s" 1 .* R$' % name, line))
    number = lines[start].split()[1]
    end = next(i for i in range(start + 1, len(lines)) if re.match(r'\s*MARKER %s \S+ "" 1$' % number, lines[i]))
    del lines[end]
    del lines[start]
    with open(copy, "w", encoding="utf-8") as target:
        target.write("\n".join(lines))


def run(args):
    programs = Programs(args)
    if programs.windows:
        print("the browser drives the native build's page; the Windows page is checked by page_peer_test")
        return 77
    if programs.not_built(programs.standin):
        return 77
    node = shutil.which("node")
    chromium = shutil.which("chromium")
    if node is None or chromium is None:
        print("skipped: the browser test needs node and chromium (apt-get install nodejs chromium)")
        return 77
    browser_dir = os.path.join(args.source_dir, "tests", "remote", "browser")
    if not os.path.isdir(os.path.join(browser_dir, "node_modules", "playwright-core")):
        print("skipped: playwright-core is not installed; run npm ci in " + browser_dir)
        return 77

    work = tempfile.mkdtemp(prefix="gigbolt_browser_")
    shots = os.path.join(args.build_dir, "artifacts")
    os.makedirs(shots, exist_ok=True)
    standin = driver = None
    try:
        name = "browser show %d" % os.getpid()
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        tcp_port = discover(name, programs.timeout)["port"]
        port = find_page_port(tcp_port, programs.timeout)
        url = "http://127.0.0.1:%d/" % port

        env = dict(os.environ, GIGBOLT_CHROMIUM=chromium)
        driver = Running([node, os.path.join(browser_dir, "phone_page.mjs"), url, shots, GONE_SONG, str(tcp_port)],
                         180.0, env=env)
        while True:
            line = driver.expect("the browser's next step", lambda l: True)
            if line == "standin: restart":
                check(standin.quit() == 0, "the stand-in ends cleanly")
                standin = None
                changed = os.path.join(work, "changed.rpp")
                without_region(programs.example("demo.rpp"), GONE_SONG, changed)
                standin = programs.start_standin_named(changed, work, name)
                tcp_port = discover(name, programs.timeout)["port"]
                check(find_page_port(tcp_port, programs.timeout) == port,
                      "the restarted stand-in serves the page on the same port")
                driver.send("tcp %d" % tcp_port)
            elif line == "standin: stop":
                os.kill(standin.proc.pid, signal.SIGSTOP)
            elif line == "standin: continue":
                os.kill(standin.proc.pid, signal.SIGCONT)
            elif line.startswith("standin: "):
                standin.send(line[len("standin: "):])
            elif line == "ok":
                break
            else:
                print(line)
        check(driver.finish() == 0, "the browser script failed: %r" % driver.errors)
        driver = None
        print("screenshots: " + shots)
    finally:
        if driver is not None:
            driver.stop()
        if standin is not None:
            os.kill(standin.proc.pid, signal.SIGCONT)
            standin.quit()
        shutil.rmtree(work, ignore_errors=True)
    print("phone page in the browser: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
