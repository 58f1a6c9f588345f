"""The stand-in host and gigbolt-remote as the tools' tests run them: paths per platform, output read
on threads, every wait bounded."""

import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time


class Programs:
    """Where the built programs are and how to start them on this platform."""

    def __init__(self, args):
        self.windows = args.platform == "windows"
        ext = ".exe" if self.windows else ""
        self.standin = os.path.join(args.build_dir, "gigbolt-standin" + ext)
        self.remote = os.path.join(args.build_dir, "gigbolt-remote" + ext)
        self.source_dir = args.source_dir
        self.build_dir = args.build_dir
        self.timeout = 90.0 if self.windows else 15.0
        self.prefix = [os.path.join(args.source_dir, "scripts", "wine-run")] if self.windows else []

    def missing(self):
        return [p for p in (self.standin, self.remote) if not os.path.exists(p)]

    def host_path(self, path):
        return "Z:" + path if self.windows else path

    def standin_command(self, project):
        extra = ["--headless"] if self.windows else []
        return self.prefix + [self.standin] + extra + ["--project", self.host_path(project)]

    def remote_command(self, *words):
        return self.prefix + [self.remote] + list(words)

    def run_remote(self, *words):
        """Runs gigbolt-remote to its end; returns (exit code, stdout, stderr)."""
        done = subprocess.run(self.remote_command(*words), stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=self.timeout)
        text = lambda raw: raw.decode("utf-8", "replace").replace("\r\n", "\n")  # Windows writes CR LF
        return done.returncode, text(done.stdout), text(done.stderr)

    def demo_project(self, work, name):
        """A copy of the demo project under a name of this test's own, so that its instance is known
        by the project name it reports."""
        path = os.path.join(work, name + ".rpp")
        shutil.copyfile(os.path.join(self.source_dir, "examples", "demo.rpp"), path)
        return path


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
        for stream, put, last in ((self.proc.stdout, self.lines.put, True), (self.proc.stderr, self.errors.append, False)):
            threading.Thread(target=self._collect, args=(stream, put, last), daemon=True).start()

    @staticmethod
    def _collect(stream, put, mark_end):
        for raw in stream:
            put(raw.decode("utf-8", "replace").rstrip("\r\n"))
        if mark_end:
            put(Running.ENDED)

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode("utf-8"))
        self.proc.stdin.flush()

    def expect(self, what, predicate, timeout=None):
        """Reads output lines until one satisfies `predicate`; returns it."""
        deadline = time.monotonic() + (timeout or self.timeout)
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

    def expect_start(self, prefix, timeout=None):
        return self.expect(repr(prefix), lambda line: line.startswith(prefix), timeout)

    def wait_exit(self, timeout=None):
        try:
            return self.proc.wait(timeout=timeout or self.timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Ends the program if it still runs (this test's own process, by its handle)."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def quit_standin(standin):
    try:
        standin.send("quit")
    except OSError:
        pass
    if standin.wait_exit() is None:
        standin.stop()


INSTANCE_LINE = re.compile(r'^"(.*)" on (.*) at (\d+\.\d+\.\d+\.\d+):(\d+) \(instance ([0-9A-F]{16})\)$')


def discover_own_port(programs, project_name):
    """Asks on 127.0.0.1 until this test's instance answers (another test's instance may share the
    discovery port for a while); returns its TCP port."""
    deadline = time.monotonic() + programs.timeout
    answers = []
    while time.monotonic() < deadline:
        code, out, err = programs.run_remote("discover", "--host", "127.0.0.1")
        for line in out.splitlines():
            match = INSTANCE_LINE.match(line)
            if match is None:
                raise AssertionError("discover printed %r" % line)
            if match.group(1) == project_name and match.group(3) == "127.0.0.1":
                return int(match.group(4))
            answers.append(line)
        if code != 0:
            answers.append(err.strip())
    raise AssertionError("the instance of %r never answered; answers: %r" % (project_name, answers[-5:]))


def make_work_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix)
