"""The built programs as the Python tests start them: the arguments CTest passes, the command per
platform (natively, or under Wine through scripts/wine-run), paths as the program sees them, and a
started program whose output is read on threads with every wait bounded."""

import argparse
import json
import os
import queue
import shutil
import socket
import subprocess
import threading
import time


def parse_arguments():
    """The arguments CTest gives every Python test."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--platform", required=True, choices=["native", "windows"])
    return parser.parse_args()


def check(condition, what):
    if not condition:
        raise AssertionError(what)


class Programs:
    """Where the built programs are and how to start them on this platform."""

    def __init__(self, args):
        self.windows = args.platform == "windows"
        ext = ".exe" if self.windows else ""
        self.standin = os.path.join(args.build_dir, "gigbolt-standin" + ext)
        self.remote = os.path.join(args.build_dir, "gigbolt-remote" + ext)
        self.tests = os.path.join(args.build_dir, "gigbolt_tests" + ext)
        self.source_dir = args.source_dir
        self.build_dir = args.build_dir
        # Every start under Wine costs seconds; the waits allow for it.
        self.timeout = 90.0 if self.windows else 15.0
        self.prefix = [os.path.join(args.source_dir, "scripts", "wine-run")] if self.windows else []

    def not_built(self, *programs):
        """Whether any of `programs` (paths) is missing, which it says; the test then skips (exit 77)."""
        missing = [p for p in programs if not os.path.exists(p)]
        if missing:
            print("not built: " + ", ".join(missing))
        return bool(missing)

    def host_path(self, path):
        """`path` as the started program sees it: Wine shows this system's files on drive Z:."""
        return "Z:" + path.replace("/", "\\") if self.windows else path

    def fixture(self, name):
        return os.path.join(self.source_dir, "tests", "fixtures", name)

    def example(self, name):
        return os.path.join(self.source_dir, "examples", name)

    def standin_command(self, *words):
        headless = ["--headless"] if self.windows else []
        return self.prefix + [self.standin] + headless + list(words)

    def remote_command(self, *words):
        return self.prefix + [self.remote] + list(words)

    def start_standin(self, *words):
        return Running(self.standin_command(*words), self.timeout)

    def start_standin_named(self, project, work, name):
        """The stand-in with the module loaded, on a copy of `project` in the folder `work` under the
        name `name`, so that its instance is known by the project name it reports."""
        copy = os.path.join(work, name + ".rpp")
        shutil.copyfile(project, copy)
        standin = self.start_standin("--project", self.host_path(copy))
        try:
            standin.expect_start("loaded ")
        except BaseException:
            standin.stop()
            raise
        return standin

    def start_remote(self, *words):
        return Running(self.remote_command(*words), self.timeout, stdin=False)

    def run_remote(self, *words):
        """Runs gigbolt-remote to its end; returns (exit code, stdout, stderr)."""
        done = subprocess.run(self.remote_command(*words), stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=self.timeout)
        text = lambda raw: raw.decode("utf-8", "replace").replace("\r\n", "\n")  # Windows writes CR LF
        return done.returncode, text(done.stdout), text(done.stderr)


class Running:
    """A started program: lines of its standard output and error collected on threads."""

    ENDED = object()  # put after the last line of standard output

    def __init__(self, command, timeout, stdin=True, env=None):
        self.timeout = timeout
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        self.lines = queue.Queue()
        self.errors = []
        self.seen = []
        self.readers = [threading.Thread(target=self._collect, args=(stream, put, last), daemon=True)
                        for stream, put, last in ((self.proc.stdout, self.lines.put, True),
                                                  (self.proc.stderr, self.errors.append, False))]
        for reader in self.readers:
            reader.start()

    @staticmethod
    def _collect(stream, put, mark_end):
        for raw in stream:
            put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        if mark_end:
            put(Running.ENDED)

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode("utf-8"))
        self.proc.stdin.flush()

    def expect(self, what, predicate):
        """Reads output lines until one satisfies `predicate`; returns it."""
        deadline = time.monotonic() + self.timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("never saw %s; last lines %r; stderr %r" % (what, self.seen[-8:], self.errors))
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line is Running.ENDED:
                self.lines.put(line)
                self.proc.wait(timeout=self.timeout)
                raise AssertionError("the program ended (exit %r) before %s; last lines %r; stderr %r"
                                     % (self.proc.returncode, what, self.seen[-8:], self.errors[-20:]))
            self.seen.append(line)
            if predicate(line):
                return line

    def expect_start(self, prefix):
        return self.expect(repr(prefix), lambda line: line.startswith(prefix))

    def unread(self):
        """The output lines no expect has read yet (all of them once finish has returned)."""
        lines = []
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return lines
            if line is Running.ENDED:
                self.lines.put(line)
                return lines
            lines.append(line)

    def status(self):
        """The stand-in's status line as its fields."""
        self.send("status")
        fields = {}
        for part in self.expect_start("status ").split()[1:]:
            key, _, value = part.partition("=")
            fields[key] = value
        return fields

    def finish(self):
        """Waits for the program to end and its output to be read; returns the exit code. A program
        that overstays is ended and the test fails."""
        try:
            code = self.proc.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise AssertionError("the program did not end in time; stderr %r" % self.errors[-20:])
        for reader in self.readers:
            reader.join(timeout=self.timeout)
        return code

    def quit(self):
        """Asks the stand-in to quit; returns its exit code, or None (and ends it) when it could not
        be asked or did not end in time."""
        try:
            self.send("quit")
            return self.finish()
        except (OSError, AssertionError):
            self.stop()
            return None

    def stop(self):
        """Ends the program if it still runs (this test's own process, by its handle)."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


# Where the module answers discovery requests.
DISCOVERY_PORT = 48193


def discover_port(timeout):
    """The TCP port of the instance on this machine, found by discovery as a phone finds it."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        sock.bind(("127.0.0.1", 0))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            sock.sendto(b"KESTRYL_DISCOVER", ("127.0.0.1", DISCOVERY_PORT))
            sock.settimeout(0.3)
            try:
                return json.loads(sock.recvfrom(2048)[0])["port"]
            except socket.timeout:
                continue
    finally:
        sock.close()
    raise AssertionError("no discovery reply")


def show_state(running):
    """The module's own show-state report (the Gigbolt_ShowState action), as its fields."""
    running.send("action Gigbolt_ShowState")
    running.expect_start("console: === SHOW STATE ===")
    fields = {}
    while True:
        line = running.expect_start("console: ")[len("console: "):]
        if line.startswith("=========="):
            return fields
        key, _, value = line.partition(": ")
        if key:
            fields[key] = value
