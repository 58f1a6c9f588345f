"""Runs the gigbolt-standin program on the built module, as a person or a script would."""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time


class Standin:
    """One running program: lines in on standard input, lines out collected on a thread."""

    def __init__(self, command, timeout):
        self.timeout = timeout
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        self.lines = queue.Queue()
        self.stderr = []
        self.readers = [threading.Thread(target=self._collect, args=(self.proc.stdout, self.lines.put), daemon=True),
                        threading.Thread(target=self._collect, args=(self.proc.stderr, self.stderr.append),
                                         daemon=True)]
        for reader in self.readers:
            reader.start()

    @staticmethod
    def _collect(stream, put):
        for raw in stream:
            put(raw.decode("utf-8", "replace").rstrip("\r\n"))

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode("utf-8"))
        self.proc.stdin.flush()

    def expect(self, prefix):
        deadline = time.monotonic() + self.timeout
        seen = []
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no line starting with %r; saw %r; stderr %r" % (prefix, seen, self.stderr))
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if line.startswith(prefix):
                return line
            seen.append(line)

    def status(self):
        self.send("status")
        fields = {}
        for part in self.expect("status ").split()[1:]:
            key, _, value = part.partition("=")
            fields[key] = value
        return fields

    def finish(self):
        try:
            code = self.proc.wait(timeout=self.timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the program did not end in time")
        for reader in self.readers:
            reader.join(timeout=self.timeout)
        return code


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def lines_outside_extstate(text):
    kept, depth = [], 0
    for line in text.splitlines():
        stripped = line.strip()
        if stripped == "<EXTSTATE":
            depth = 1
            continue
        if depth:
            depth += 1 if stripped.startswith("<") else -1 if stripped == ">" else 0
            continue
        kept.append(line)
    return kept


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--platform", required=True, choices=["native", "windows"])
    args = parser.parse_args()

    if args.platform == "windows":
        program = os.path.join(args.build_dir, "gigbolt-standin.exe")
        prefix = [os.path.join(args.source_dir, "scripts", "wine-run"), program, "--headless"]
        timeout = 60.0
        host_path = lambda path: "Z:" + path  # the program sees this system's files on drive Z:
    else:
        program = os.path.join(args.build_dir, "gigbolt-standin")
        prefix = [program]
        timeout = 15.0
        host_path = lambda path: path
    if not os.path.exists(program):
        print("no stand-in program at " + program)
        return 77

    work = tempfile.mkdtemp(prefix="gigbolt_standin_")
    try:
        fixture = os.path.join(args.source_dir, "tests", "fixtures", "two_songs.rpp")
        project = os.path.join(work, "show.rpp")
        shutil.copyfile(fixture, project)
        with open(fixture, encoding="utf-8") as f:
            original = f.read()

        # A session: loaded, transport moves, save writes the extension state back, quit unloads.
        s = Standin(prefix + ["--project", host_path(project)], timeout)
        check(s.expect("loaded ").endswith("reaper_Gigbolt." + ("dll" if args.platform == "windows" else "so")),
              "loaded names the module")
        st = s.status()
        check(st == {"state": "stopped", "position": "0.000", "rate": "1.000", "repeat": "on",
                     "selection": "2.000-6.000"}, "status of the fixture: %r" % st)
        s.send("play")
        deadline = time.monotonic() + timeout
        while float(s.status()["position"]) <= 0.05:
            check(time.monotonic() < deadline, "the play position never moved")
            time.sleep(0.05)
        check(s.status()["state"] == "playing", "playing")
        s.send("seek 30")
        position = float(s.status()["position"])
        check(30.0 <= position < 30.0 + timeout, "seek moved playback to 30 s: %r" % position)
        s.send("pause")
        paused = s.status()
        time.sleep(0.2)
        check(paused["state"] == "paused" and s.status()["position"] == paused["position"], "pause holds")
        s.send("dance")
        s.expect("error: unknown command: dance")
        s.send("seek soon")
        s.expect("error: seek needs")

        saved = os.path.join(work, "saved as.rpp")
        s.send("save")
        check(s.expect("saved ").endswith("show.rpp"), "save writes the project's own file")
        s.send("save " + host_path(saved))
        check(s.expect("saved ").endswith("saved as.rpp"), "save FILE writes there")
        for path in (saved, project):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            check(lines_outside_extstate(text) == lines_outside_extstate(original), "only the state is rewritten")
            check("  <EXTSTATE\n    <GIGBOLT\n      SETLIST 1,0;2,1\n      SHOWDURATION 2700.0000\n    >\n"
                  "    <OTHER_TOOL\n      NOTE \"kept as it was\"\n    >\n  >\n>\n" in text,
                  "extension state written back:\n" + text)

        s.send("close")
        s.expect("closed")
        s.send("save")
        s.expect("error: no project is open")
        s.send("open " + host_path(os.path.join(work, "missing.rpp")))
        s.expect("error: cannot read project")
        s.send("open " + host_path(saved))
        s.expect("opened ")
        check(s.status()["repeat"] == "on", "the reopened project's repeat state")
        s.send("quit")
        s.expect("unloaded")
        check(s.finish() == 0, "quit exits 0")

        # The end of input quits too; without a project the host has an empty unsaved one.
        s = Standin(prefix, timeout)
        s.expect("loaded ")
        check(s.status()["selection"] == "0.000-0.000", "an empty project")
        s.send("save")
        s.expect("error: the project has no file yet")
        s.proc.stdin.close()
        s.expect("unloaded")
        check(s.finish() == 0, "end of input exits 0")

        # --quit-after ends a session that gets no input.
        s = Standin(prefix + ["--quit-after", "0.5"], timeout)
        s.expect("loaded ")
        s.expect("unloaded")
        check(s.finish() == 0, "--quit-after exits 0")

        # A file that is not a module, and a malformed project, are refused with a message.
        garbage = os.path.join(work, "garbage.rpp")
        with open(garbage, "w", encoding="utf-8") as f:
            f.write("<REAPER_PROJECT 0.1\n  MARKER 1 0 \"unclosed 1\n>\n")
        for extra, message in ((["--module", host_path(fixture)], "error: cannot load module"),
                               (["--project", host_path(garbage)], "line 2: unclosed quote")):
            s = Standin(prefix + extra, timeout)
            s.proc.stdin.close()
            code = s.finish()
            check(code != 0, "refused with a non-zero exit: %r" % extra)
            check(any(message in line for line in s.stderr), "message %r in %r" % (message, s.stderr))
            check(s.lines.empty(), "nothing loaded")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("standin program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
