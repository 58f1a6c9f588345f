#!/usr/bin/env python3
"""Command to state for many phone pages on a link shaped like a venue's shared Wi-Fi, and on loopback
under Wine for the Windows build.

The stand-in host program runs a show at stage scale (200 songs, 2000 sections, 128 tracks, a
150-entry setlist, LIVE and playing). N pages open the module's WebSocket, as the page does; page 0
flips an option with a command, and every page's time from that send to the message that shows the
new value is one sample. The shaped runs happen in a network namespace this script makes for itself
(unshare), whose loopback gets a token bucket (tc tbf) of the link's rate, both ways; where that is
not possible it says so and skips those rows.

    bench/shaped_link.py --build-dir build/native [--windows-build-dir build/win]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
source_dir = os.path.dirname(here)
sys.path[:0] = [os.path.join(source_dir, "tests", "support"), os.path.join(source_dir, "tests", "remote")]
from page_peer import Closed, Page, find_page_port  # noqa: E402
from programs import Programs  # noqa: E402
from protocol_peer_test import discover  # noqa: E402

PROBES = 60
SONG_SECONDS = 290.6


def stage_project(path):
    """The benchmark's stage as a project file."""
    lines = ['<REAPER_PROJECT 0.1 "7.0/gigbolt-bench" 1766400000', "  TEMPO 120 4 4"]
    for song in range(1, 201):
        start = (song - 1) * 300.0
        lines.append('  MARKER %d %.3f "Song %d" 1 0 1 R' % (song, start, song))
        lines.append('  MARKER %d %.3f "" 1' % (song, start + SONG_SECONDS))
        for section in range(10):
            number = (song - 1) * 10 + section + 1
            lines.append('  MARKER %d %.3f "Section %d" 0 0 1' % (number, start + section * 29.0, section + 1))
    for track in range(128):
        depth = "1 1" if track % 8 == 0 else ("2 -1" if track % 8 == 7 else "0 0")
        lines += ["  <TRACK {6A1D0000-0000-4000-8000-%012d}" % (track + 1), '    NAME "Track %d"' % (track + 1),
                  "    ISBUS " + depth, "    MUTESOLO 0 0 0", "  >"]
    items = []
    song = 0
    for entry in range(150):
        if entry % 15 == 14:
            items.append((-1, "PAUSE"))
        else:
            song += 1
            items.append((song, "SONG"))
    lines += ["  <EXTSTATE", "    <GIGBOLT", "      SETLIST.COUNT %d" % len(items)]
    for index, (region, kind) in enumerate(items):
        lines += ["      SETLIST.ITEM.%d.AUTOSTART 0" % index, "      SETLIST.ITEM.%d.REGIONID %d" % (index, region),
                  "      SETLIST.ITEM.%d.TYPE %s" % (index, kind)]
    lines += ["      SHOW_DURATION 36000.000000", "    >", "  >", ">"]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


class Reader(threading.Thread):
    """One page: reads every message and notes when the awaited text first arrived."""

    def __init__(self, page):
        super().__init__(daemon=True)
        self.page = page
        self.lock = threading.Condition()
        self.awaited = None
        self.arrived = None
        self.bytes = 0
        self.failed = None

    def await_text(self, text):
        with self.lock:
            self.awaited = text.encode("ascii")
            self.arrived = None

    def wait(self, timeout):
        deadline = time.monotonic() + timeout
        with self.lock:
            while self.arrived is None and self.failed is None and time.monotonic() < deadline:
                self.lock.wait(deadline - time.monotonic())
            return self.arrived

    def run(self):
        try:
            while True:
                message = self.page.message()
                now = time.monotonic()
                with self.lock:
                    self.bytes += len(message)
                    if self.awaited is not None and self.arrived is None and self.awaited in message:
                        self.arrived = now
                        self.lock.notify_all()
        except (Closed, OSError, AssertionError) as error:
            with self.lock:
                self.failed = error
                self.lock.notify_all()


def measure(programs, pages_wanted, work, label):
    """p50 and p99 in ms of command to state over `pages_wanted` pages, and the bytes per page per s."""
    project = os.path.join(work, "stage.rpp")
    stage_project(project)
    name = "bench %s %d" % (label.replace(" ", "-"), os.getpid())
    standin = programs.start_standin_named(project, work, name)
    readers = []
    try:
        port = find_page_port(discover(name, programs.timeout)["port"], programs.timeout)
        for _ in range(pages_wanted):
            page = Page(port, timeout=30.0)
            if page.status != 101:
                raise RuntimeError("page refused: %r" % page.status)
            readers.append(Reader(page))
        for reader in readers:
            reader.start()
        probe = readers[0]
        probe.page.send(json.dumps({"cmd": "MODE_LIVE"}))
        probe.page.send(json.dumps({"cmd": "LIVE_START_SHOW"}))
        time.sleep(3.0)  # every page has had its lists
        samples = []
        counted_from = time.monotonic()
        bytes_before = sum(r.bytes for r in readers)
        for probe_number in range(PROBES):
            value = "false" if probe_number % 2 == 0 else "true"
            awaited = '"showTimeSignatureAndBpm":' + value
            for reader in readers:
                reader.await_text(awaited)
            sent = time.monotonic()
            probe.page.send(json.dumps({"cmd": "OPTIONS_TIME_SIG_BPM", "enabled": value == "true"}))
            for reader in readers:
                arrived = reader.wait(5.0)
                samples.append(1000.0 * (arrived - sent) if arrived is not None else 5000.0)
            time.sleep(0.05)
        seconds = time.monotonic() - counted_from
        per_page = (sum(r.bytes for r in readers) - bytes_before) / len(readers) / seconds
        samples.sort()
        p99 = samples[min(len(samples) - 1, int(0.99 * len(samples)))]
        return statistics.median(samples), p99, per_page
    finally:
        for reader in readers:
            reader.page.close()
        standin.quit()


def shaped(programs, rate, pages, work):
    """The same inside a namespace of its own whose loopback runs at `rate`; None when not possible."""
    if shutil.which("tc") is None or shutil.which("unshare") is None:
        return None, "tc or unshare is not installed (apt-get install iproute2 util-linux)"
    command = ["unshare", "-n", sys.executable, os.path.abspath(__file__), "--inside", rate, str(pages),
               "--build-dir", programs.build_dir]
    done = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        return None, (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[-1]
    return json.loads(done.stdout.strip().splitlines()[-1]), ""


def inside(rate, pages, build_dir):
    """Runs in the new namespace: loopback up, shaped, then one measurement printed as JSON."""
    # Packets of a wireless link's size, and a token bucket of the link's rate: what a shared Wi-Fi
    # gives all its phones together. The bucket holds ten packets, its queue 200 ms of the rate.
    subprocess.run(["ip", "link", "set", "lo", "mtu", "1500", "up"], check=True)
    subprocess.run(["tc", "qdisc", "add", "dev", "lo", "root", "tbf", "rate", rate, "burst", "15k",
                    "latency", "200ms"], check=True)
    programs = Programs(argparse.Namespace(build_dir=build_dir, source_dir=source_dir, platform="native"))
    work = tempfile.mkdtemp(prefix="gigbolt_shaped_")
    try:
        p50, p99, per_page = measure(programs, pages, work, rate)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(json.dumps({"p50": p50, "p99": p99, "per_page": per_page}))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--windows-build-dir")
    parser.add_argument("--inside", nargs=2, metavar=("RATE", "PAGES"))
    args = parser.parse_args()
    if args.inside:
        inside(args.inside[0], int(args.inside[1]), os.path.abspath(args.build_dir))
        return 0
    programs = Programs(argparse.Namespace(build_dir=os.path.abspath(args.build_dir), source_dir=source_dir,
                                           platform="native"))
    rows = []
    for rate, pages in (("20mbit", 16), ("100mbit", 64)):
        figures, why = shaped(programs, rate, pages, None)
        label = "Command to state, %d pages on a link shaped to %s, p50 / p99" % (pages, rate.replace("mbit", " Mbit/s"))
        if figures is None:
            rows.append((label, "skipped: " + why, "<= 50 ms p99", "n/a"))
        else:
            rows.append((label, "%.1f / %.1f ms (%.0f B/s a page)" % (figures["p50"], figures["p99"], figures["per_page"]),
                         "p99 <= 50 ms", "yes" if figures["p99"] <= 50.0 else "NO"))
    if args.windows_build_dir:
        win = Programs(argparse.Namespace(build_dir=os.path.abspath(args.windows_build_dir), source_dir=source_dir,
                                          platform="windows"))
        label = "Command to state, 16 pages on loopback, Windows build under Wine, p50 / p99"
        if win.not_built(win.standin):
            rows.append((label, "skipped: the Windows tree is not built", "<= 3 / 10 ms", "n/a"))
        else:
            work = tempfile.mkdtemp(prefix="gigbolt_wine_")
            try:
                p50, p99, _ = measure(win, 16, work, "wine")
            finally:
                shutil.rmtree(work, ignore_errors=True)
            rows.append((label, "%.1f / %.1f ms" % (p50, p99), "<= 3 / 10 ms",
                         "yes" if p50 <= 3.0 and p99 <= 10.0 else "NO"))
    width = max(len(r[0]) for r in rows)
    for what, figure, goal, met in rows:
        print("| %-*s | %s | %s | %s |" % (width, what, figure, goal, met))
    return 0


if __name__ == "__main__":
    sys.exit(main())
