"""Runs the gigbolt-standin program on the built module, as a person or a script would."""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from programs import Programs, check, parse_arguments  # noqa: E402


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


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin):
        return 77
    timeout, host_path = programs.timeout, programs.host_path

    work = tempfile.mkdtemp(prefix="gigbolt_standin_")
    try:
        fixture = programs.fixture("two_songs.rpp")
        project = os.path.join(work, "show.rpp")
        shutil.copyfile(fixture, project)
        with open(fixture, encoding="utf-8") as f:
            original = f.read()

        # A session: loaded, transport moves, save writes the extension state back, quit unloads.
        s = programs.start_standin("--project", host_path(project))
        check(s.expect_start("loaded ").endswith("reaper_Gigbolt." + ("dll" if programs.windows else "so")),
              "loaded names the module")
        st = s.status()
        check(st == {"state": "stopped", "position": "0.000", "rate": "1.000", "repeat": "on",
                     "selection": "2.000-6.000", "tab": "1/1"}, "status of the fixture: %r" % st)
        s.send("play")
        deadline = time.monotonic() + timeout
        while float(s.status()["position"]) <= 0.05:
            check(time.monotonic() < deadline, "the play position never moved")
            time.sleep(0.05)
        check(s.status()["state"] == "playing", "playing")
        sent = time.monotonic()
        s.send("seek 30")
        position = float(s.status()["position"])
        # Playback moves on from 30 s only for as long as the answer took (and one tick of the host).
        check(30.0 <= position < 31.0 + (time.monotonic() - sent), "seek moved playback to 30 s: %r" % position)
        s.send("pause")
        paused = s.status()
        time.sleep(0.2)
        check(paused["state"] == "paused" and s.status()["position"] == paused["position"], "pause holds")
        s.send("dance")
        s.expect_start("error: unknown command: dance")
        s.send("seek soon")
        s.expect_start("error: seek needs")

        saved = os.path.join(work, "saved as.rpp")
        s.send("save")
        check(s.expect_start("saved ").endswith("show.rpp"), "save writes the project's own file")
        s.send("save " + host_path(saved))
        check(s.expect_start("saved ").endswith("saved as.rpp"), "save FILE writes there")
        for path in (saved, project):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            check(lines_outside_extstate(text) == lines_outside_extstate(original), "only the state is rewritten")
            # Nothing changed the sections' values: each keeps the bytes the file had.
            check("  <EXTSTATE\n    <GIGBOLT\n      SETLIST \"1,0;2,1\"\n      SHOWDURATION 2700.0000\n    >\n"
                  "    <OTHER_TOOL\n      NOTE \"kept as it was\"\n    >\n  >\n>\n" in text,
                  "extension state written back:\n" + text)

        s.send("close")
        s.expect_start("closed")
        s.send("save")
        s.expect_start("error: no project is open")
        s.send("open " + host_path(os.path.join(work, "missing.rpp")))
        s.expect_start("error: cannot read project")
        s.send("open " + host_path(saved))
        s.expect_start("opened ")
        check(s.status()["repeat"] == "on", "the reopened project's repeat state")

        # Tabs: each its own project and transport; the tab left stops.
        s.send("play")
        s.send("open")
        s.expect_start("opened tab 2")
        st = s.status()
        check(st["tab"] == "2/2" and st["repeat"] == "off" and st["state"] == "stopped", "a new empty tab: %r" % st)
        s.send("tab 1")
        s.expect_start("tab 1")
        st = s.status()
        check(st["tab"] == "1/2" and st["repeat"] == "on" and st["state"] == "stopped",
              "back in the first tab, which stopped when it was left: %r" % st)
        for wrong in ("tab 3", "tab 0", "tab one"):
            s.send(wrong)
            s.expect_start("error: no tab ")
        s.send("close")
        s.expect_start("closed")
        check(s.status()["tab"] == "1/1", "the other tab is current")
        s.send("quit")
        s.expect_start("unloaded")
        check(s.finish() == 0, "quit exits 0")

        # The end of input quits too; without a project the host has an empty unsaved one.
        s = programs.start_standin()
        s.expect_start("loaded ")
        check(s.status()["selection"] == "0.000-0.000", "an empty project")
        s.send("save")
        s.expect_start("error: the project has no file yet")
        s.proc.stdin.close()
        s.expect_start("unloaded")
        check(s.finish() == 0, "end of input exits 0")

        # --quit-after ends a session that gets no input.
        s = programs.start_standin("--quit-after", "0.5")
        s.expect_start("loaded ")
        s.expect_start("unloaded")
        check(s.finish() == 0, "--quit-after exits 0")

        # A file that is not a module, and a malformed project, are refused with a message.
        garbage = os.path.join(work, "garbage.rpp")
        with open(garbage, "w", encoding="utf-8") as f:
            f.write("<REAPER_PROJECT 0.1\n  MARKER 1 0 \"unclosed 1\n>\n")
        for extra, message in ((["--module", host_path(fixture)], "error: cannot load module"),
                               (["--project", host_path(garbage)], "line 2: unclosed quote"),
                               (["--latency-ms", "soon"], "--latency-ms needs")):
            s = programs.start_standin(*extra)
            s.proc.stdin.close()
            code = s.finish()
            check(code != 0, "refused with a non-zero exit: %r" % extra)
            check(any(message in line for line in s.errors), "message %r in %r" % (message, s.errors))
            check(s.unread() == [], "nothing loaded")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("standin program: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
