#!/usr/bin/env python3
"""The phone page as a person sees it, in three browser engines: Debian's Chromium (chromedriver) and
WebKitGTK (WebKitWebDriver; the engine of the iPhone's browser), both driven through python3-selenium,
and Firefox ESR through the WebDriver BiDi protocol it speaks itself (a WebSocket this test opens with
tests/support/page_peer.py; Debian has no geckodriver). At phone, landscape and tablet sizes: after a
song change the song, the status and the live buttons are on the screen and the page has not scrolled;
every touch target is at least 44 x 44 CSS px and every text reads at least 4.5:1 against its
background (3:1 for large bold text), from the computed styles; a setlist edited on the page's SETUP
view is the one stored in the project; and the pages find the module again when it comes back on
another port of its range. Screenshots of every view at a phone and a landscape size go to the
artifacts folder."""

import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from page_peer import Page, find_page_port  # noqa: E402
from programs import Programs, check, parse_arguments  # noqa: E402
from protocol_peer_test import discover  # noqa: E402

SIZES = [(390, 844), (360, 740), (844, 390), (820, 1180)]
SHOT_SIZES = [(390, 844), (844, 390)]
VIEWS = ["live", "practise", "setup"]
FIRST_PAGE_PORT = 48194


def import_selenium():
    """Debian's python3-selenium, also when this test runs under another Python of the same version."""
    try:
        import selenium  # noqa: F401
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")
    try:
        from selenium import webdriver
        return webdriver
    except ImportError:
        return None


class SeleniumEngine:
    """Chromium or WebKitGTK through their WebDriver servers."""

    def __init__(self, name, webdriver, work):
        self.name = name
        if name == "chromium":
            from selenium.webdriver.chrome.service import Service
            options = webdriver.ChromeOptions()
            options.binary_location = shutil.which("chromium")
            for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                             "--user-data-dir=" + os.path.join(work, "chromium")]:
                options.add_argument(argument)
            self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        else:
            # Full screen: the browser's own bar is gone, so the window is the page's viewport.
            options = webdriver.WebKitGTKOptions()
            options.add_argument("--automation")
            options.add_argument("--full-screen")
            self.driver = webdriver.WebKitGTK(options=options)

    def resize(self, width, height):
        if self.name == "chromium":
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                        {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
        else:
            self.driver.set_window_rect(width=width, height=height)

    def open(self, url):
        self.driver.get(url)

    def js(self, expression):
        return json.loads(self.driver.execute_script("return JSON.stringify(" + expression + ");"))

    def tap(self, selector):
        from selenium.webdriver.common.by import By
        self.driver.find_element(By.CSS_SELECTOR, selector).click()

    def shot(self, path):
        self.driver.save_screenshot(path)

    def quit(self):
        self.driver.quit()


class FirefoxEngine:
    """Firefox ESR, headless, over WebDriver BiDi."""

    def __init__(self, work, timeout):
        profile = os.path.join(work, "firefox")
        os.makedirs(profile)
        port = free_port()
        self.proc = subprocess.Popen([shutil.which("firefox-esr"), "--headless", "--no-remote", "--profile", profile,
                                      "--remote-debugging-port=%d" % port, "about:blank"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        self.link = None
        while self.link is None:
            try:
                link = Page(port, origin=None, path="/session", timeout=timeout)
                if link.status == 101:
                    self.link = link
            except OSError:
                pass
            check(self.link is not None or time.monotonic() < deadline, "Firefox opened no BiDi socket")
            if self.link is None:
                time.sleep(0.2)  # Firefox is starting; polled with a bound
        self.name = "firefox"
        self.next_id = 0
        self.call("session.new", {"capabilities": {}})
        self.context = self.call("browsingContext.getTree", {})["contexts"][0]["context"]

    def call(self, method, params):
        self.next_id += 1
        self.link.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            answer = json.loads(self.link.message())
            if answer.get("id") == self.next_id:
                check(answer.get("type") != "error", "Firefox: %s: %r" % (method, answer))
                return answer["result"]

    def resize(self, width, height):
        self.call("browsingContext.setViewport", {"context": self.context, "viewport": {"width": width, "height": height}})

    def open(self, url):
        self.call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def js(self, expression):
        result = self.call("script.evaluate", {"expression": "JSON.stringify(" + expression + ")",
                                               "target": {"context": self.context}, "awaitPromise": False})
        check(result.get("type") == "success", "Firefox script: %r" % result)
        return json.loads(result["result"]["value"])

    def tap(self, selector):
        x, y = self.js("(() => { const r = document.querySelector(%s).getBoundingClientRect(); "
                       "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]; })()" % json.dumps(selector))
        self.call("input.performActions", {"context": self.context, "actions": [
            {"type": "pointer", "id": "finger", "parameters": {"pointerType": "mouse"},
             "actions": [{"type": "pointerMove", "x": x, "y": y}, {"type": "pointerDown", "button": 0},
                         {"type": "pointerUp", "button": 0}]}]})

    def shot(self, path):
        data = self.call("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as picture:
            picture.write(base64.b64decode(data))

    def quit(self):
        try:
            self.call("session.end", {})
        except (AssertionError, OSError):
            pass
        self.link.close()
        self.proc.terminate()
        self.proc.wait(timeout=30)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def until(engine, what, expression, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        value = engine.js(expression)
        if value:
            return value
        check(time.monotonic() < deadline, "%s: never saw %s" % (engine.name, what))
        time.sleep(0.05)  # polling the page, bounded by the deadline


def click(engine, selector):
    engine.js("(document.querySelector(%s).click(), true)" % json.dumps(selector))


def show(engine, view):
    click(engine, "#tab" + view.capitalize())


# What is on the screen: the rectangles of the song, the status and every live button shown, and how
# far the page (not a list) has scrolled.
SEEN = """(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const shown = (id) => document.getElementById(id).getClientRects().length > 0;
  const ids = ["current", "status", "dot", "startShow", "endShow", "playNext", "playSelected", "stop"].filter(shown);
  return { width: innerWidth, height: innerHeight, scrolled: [scrollX, scrollY, document.scrollingElement.scrollTop],
           boxes: Object.fromEntries(ids.map((id) => [id, box(id)])), current: document.getElementById("current").textContent };
})()"""

# Every control a finger uses that is on the screen now, with its size.
TARGETS = """Array.from(document.querySelectorAll("button, select, #setlist li"))
  .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== "hidden" && !e.closest("#toast"))
  .map((e) => { const r = e.getBoundingClientRect(); return [e.id || e.textContent.trim().slice(0, 20) || e.tagName, r.width, r.height]; })"""

# Every piece of text on the screen now, its colour against the colour behind it (the first ancestor
# with a background), and whether it is large bold text. Controls that are disabled are left out, as
# the rule for contrast leaves them out.
CONTRAST = """(() => {
  const rgba = (text) => { const m = text.match(/[\\d.]+/g).map(Number); return m.length === 3 ? m.concat(1) : m; };
  const lum = (c) => { const f = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
                       return 0.2126 * f(c[0]) + 0.7152 * f(c[1]) + 0.0722 * f(c[2]); };
  const behind = (e) => { for (let n = e; n; n = n.parentElement) { const c = rgba(getComputedStyle(n).backgroundColor); if (c[3] > 0) return c; }
                          return [255, 255, 255, 1]; };
  const out = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let t = walker.nextNode(); t; t = walker.nextNode()) {
    const e = t.parentElement;
    if (!t.textContent.trim() || !e || e.getClientRects().length === 0 || e.closest("button:disabled, select:disabled, #toast")) continue;
    const style = getComputedStyle(e);
    if (style.visibility === "hidden") continue;
    const fg = rgba(style.color), bg = behind(e);
    const mixed = fg.slice(0, 3).map((v, i) => v * fg[3] + bg[i] * (1 - fg[3]));
    const a = lum(mixed), b = lum(bg);
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    const size = parseFloat(style.fontSize), bold = Number(style.fontWeight) >= 700;
    out.push([t.textContent.trim().slice(0, 30), Math.round(ratio * 100) / 100, size >= 24 || (bold && size >= 18.66)]);
  }
  return out;
})()"""


def inside(rect, width, height):
    left, top, right, bottom = rect
    return left >= -0.5 and top >= -0.5 and right <= width + 0.5 and bottom <= height + 0.5


def check_sizes(engine, names, shots):
    """At each size a song change leaves the song, the status and the live buttons on the screen."""
    for number, (width, height) in enumerate(SIZES):
        engine.resize(width, height)
        show(engine, "live")
        until(engine, "the %dx%d viewport" % (width, height), "innerWidth === %d && innerHeight === %d" % (width, height))
        row = 3 + number % 2  # a song further down the list each time, so the list has something to show
        click(engine, "#setlist li:nth-child(%d)" % (row + 1))
        until(engine, "the song change at %dx%d" % (width, height),
              "document.getElementById('current').textContent === %s" % json.dumps(names[row]))
        seen = engine.js(SEEN)
        where = "%s %dx%d" % (engine.name, width, height)
        check(seen["scrolled"] == [0, 0, 0], "%s: the page scrolled itself: %r" % (where, seen["scrolled"]))
        for what, rect in seen["boxes"].items():
            check(inside(rect, width, height), "%s: %s is off the screen: %r" % (where, what, rect))
        check(sorted(seen["boxes"]) == ["current", "dot", "endShow", "playSelected", "startShow", "status", "stop"],
              "%s: the live buttons shown: %r" % (where, sorted(seen["boxes"])))
        for view in VIEWS:
            show(engine, view)
            for what, w, h in engine.js(TARGETS):
                check(w >= 44 - 0.5 and h >= 44 - 0.5, "%s %s: %r is %.1f x %.1f px" % (where, view, what, w, h))
            for text, ratio, large in engine.js(CONTRAST):
                check(ratio >= (3.0 if large else 4.5), "%s %s: %r reads %.2f:1" % (where, view, text, ratio))
            if (width, height) in SHOT_SIZES:
                engine.shot(os.path.join(shots, "%s_%s_%dx%d.png" % (engine.name, view, width, height)))
        show(engine, "live")


def stored_setlist(path):
    """The setlist as the project file stores it: one (type, region, auto-start) per entry."""
    values = {}
    with open(path, encoding="utf-8") as project:
        for line in project:
            words = line.split()
            if len(words) == 2 and words[0].startswith("SETLIST."):
                values[words[0]] = words[1]
    count = int(values.get("SETLIST.COUNT", "0"))
    return [(values["SETLIST.ITEM.%d.TYPE" % i], int(values["SETLIST.ITEM.%d.REGIONID" % i]),
             values["SETLIST.ITEM.%d.AUTOSTART" % i] == "1") for i in range(count)]


def check_setup_edit(engine, standin, work):
    """Edits on the SETUP view land in the project as the setup page's own edits do."""
    saved = os.path.join(work, "before.rpp")
    standin.send("save " + saved)
    standin.expect("the save", lambda line: line.startswith("saved "))
    before = stored_setlist(saved)
    show(engine, "setup")
    rows = "document.querySelectorAll('#setupList li').length"
    count = engine.js(rows)
    click(engine, "#setupList li:nth-child(4) button[aria-label='move up']")
    click(engine, "#addPause")
    until(engine, "the added pause", "%s === %d" % (rows, count + 1))
    click(engine, "#setupList li:nth-child(1) button[aria-label='auto-start']")
    until(engine, "the first song's auto-start", "document.querySelector('#setupList li:nth-child(1) button.on') !== null")
    after_path = os.path.join(work, "after.rpp")
    standin.send("save " + after_path)
    standin.expect("the save", lambda line: line.startswith("saved "))
    expected = list(before)
    expected[2], expected[3] = expected[3], expected[2]
    expected.append(("PAUSE", -1, False))
    expected[0] = (expected[0][0], expected[0][1], not expected[0][2])
    check(stored_setlist(after_path) == expected, "the stored setlist %r, expected %r" % (stored_setlist(after_path), expected))
    # Back as it was, so the other engines start from the same show.
    click(engine, "#setupList li:nth-child(1) button[aria-label='auto-start']")
    click(engine, "#setupList li:last-child button[aria-label='remove']")
    until(engine, "the pause removed", "%s === %d" % (rows, count))
    click(engine, "#setupList li:nth-child(3) button[aria-label='move down']")
    restored = os.path.join(work, "restored.rpp")
    until(engine, "the order restored", "document.querySelector('#setupList li:nth-child(4) .name').textContent !== ''")
    deadline = time.monotonic() + 30
    while True:
        standin.send("save " + restored)
        standin.expect("the save", lambda line: line.startswith("saved "))
        if stored_setlist(restored) == before:
            break
        check(time.monotonic() < deadline, "the setlist back as it was: %r" % stored_setlist(restored))
    show(engine, "live")


def run(args):
    programs = Programs(args)
    if programs.windows:
        print("the browsers drive the native build's page; the Windows page is checked by page_peer_test")
        return 77
    if programs.not_built(programs.standin):
        return 77
    if "DISPLAY" not in os.environ and shutil.which("xvfb-run"):
        # WebKitGTK draws into a display even when nobody looks.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1280x24", sys.executable] + sys.argv)
    webdriver = import_selenium()
    missing = [tool for tool in ["chromium", "chromedriver", "WebKitWebDriver", "firefox-esr"] if shutil.which(tool) is None]
    if webdriver is None or missing or "DISPLAY" not in os.environ:
        print("skipped: the browser engines need python3-selenium, chromium-driver, webkit2gtk-driver, firefox-esr "
              "and xvfb (missing: %s)" % (missing or "python3-selenium or a display"))
        return 77

    work = tempfile.mkdtemp(prefix="gigbolt_engines_")
    shots = os.path.join(args.build_dir, "artifacts", "engines")
    os.makedirs(shots, exist_ok=True)
    standin = None
    engines = []
    holder = None
    try:
        name = "engines show %d" % os.getpid()
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        port = find_page_port(discover(name, programs.timeout)["port"], programs.timeout)
        check(port == FIRST_PAGE_PORT, "the page on the first port of its range: %d" % port)
        url = "http://127.0.0.1:%d/" % port
        engines = [SeleniumEngine("chromium", webdriver, work), SeleniumEngine("webkitgtk", webdriver, work),
                   FirefoxEngine(work, max(programs.timeout, 60.0))]
        for engine in engines:
            engine.resize(*SIZES[0])
            engine.open(url)
            until(engine, "the link to the module", "document.body.classList.contains('online')")
            until(engine, "the demo setlist", "document.querySelectorAll('#setlist li').length === 8")
            names = engine.js("Array.from(document.querySelectorAll('#setlist li .name')).map((n) => n.textContent)")
            if engine.js("document.getElementById('status').textContent") != "STOPPED":
                # A show LIVE and stopped: every live button is shown and a song may be chosen.
                click(engine, "#startShow")
                until(engine, "the show playing", "document.getElementById('status').textContent === 'PLAYING'")
                click(engine, "#stop")
                click(engine, "#stop")
                until(engine, "the song stopped", "document.getElementById('status').textContent === 'STOPPED'")
            # Without the Wake Lock API (plain http) the screen is kept on from the first tap.
            engine.tap("#tabLive")
            until(engine, "the screen kept on while LIVE", "['lock', 'video'].includes(document.body.dataset.awake)")
            check_sizes(engine, names, shots)
            check_setup_edit(engine, standin, work)
            print("%s: sizes, touch targets, contrast and a setup edit checked" % engine.name)

        # Another program takes the page's port while the host restarts: the module serves the page on
        # the next port of its range, and every open page finds it there by itself.
        for engine in engines:
            engine.resize(844, 390)
        check(standin.quit() == 0, "the stand-in ends cleanly")
        standin = None
        holder = socket.socket()
        holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        holder.bind(("0.0.0.0", FIRST_PAGE_PORT))
        holder.listen(8)
        for engine in engines:
            until(engine, "NOT CONNECTED", "document.body.classList.contains('offline')")
            banner = engine.js("(() => { const r = document.getElementById('banner').getBoundingClientRect(); "
                               "return [r.left, r.top, r.right, r.bottom]; })()")
            check(inside(banner, 844, 390) and banner[3] > banner[1], "%s: the banner in view: %r" % (engine.name, banner))
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        moved = find_page_port(discover(name, programs.timeout)["port"], programs.timeout)
        check(moved != FIRST_PAGE_PORT, "the module took another port: %d" % moved)
        for engine in engines:
            until(engine, "the link on port %d" % moved, "document.body.classList.contains('online')", 60.0)
            until(engine, "the setlist again", "document.querySelectorAll('#setlist li').length === 8")
            engine.shot(os.path.join(shots, "%s_reconnected_844x390.png" % engine.name))
        print("every engine found the module on port %d" % moved)
    finally:
        for engine in engines:
            engine.quit()
        if standin is not None:
            standin.quit()
        if holder is not None:
            holder.close()
        shutil.rmtree(work, ignore_errors=True)
    print("screenshots: " + shots)
    print("the phone page in Chromium, WebKitGTK and Firefox: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
