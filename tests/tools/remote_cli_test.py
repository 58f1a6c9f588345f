"""gigbolt-remote against the stand-in host running the module with the demo show: discover the
instance on 127.0.0.1, watch a show start and hand over, send commands, and the messages for a
refused connection, no instance and a lost connection."""

import os
import re
import shutil
import signal
import socket
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.join(here, "..", "support")]
from programs import Programs, check, parse_arguments  # noqa: E402
from remote_programs import discover_own_port  # noqa: E402


def free_tcp_port():
    """A port nothing listens on: bound, read back and closed again."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def run(args):
    programs = Programs(args)
    if programs.not_built(programs.standin, programs.remote):
        return 77

    work = tempfile.mkdtemp(prefix="gigbolt_cli_")
    standin = watch = None
    try:
        name = "cli show %d" % os.getpid()
        standin = programs.start_standin_named(programs.example("demo.rpp"), work, name)
        port = discover_own_port(programs, name)
        where = ["--host", "127.0.0.1", "--port", str(port)]

        def send(*words):
            code, out, err = programs.run_remote("send", *(where + list(words)))
            check(code == 0, "send %r: exit %r, %r" % (words, code, err))
            return out.strip()

        watch = programs.start_remote("watch", *where)
        watch.expect_start("connected to 127.0.0.1:%d" % port)
        watch.expect("the demo setlist before the show",
                     lambda l: l.startswith("SHOW READY | song 1/8 Opening Night") and l.endswith("next Neon Rivers"))

        check(send("MODE_LIVE") == 'sent {"cmd":"MODE_LIVE"}', "send prints the line it sent")
        send("LIVE_START_SHOW")
        watch.expect("the first song playing", lambda l: l.startswith("PLAYING | song 1/8 Opening Night"))
        watch.expect("the show clock moving",
                     lambda l: l.startswith("PLAYING") and "clock 00:00:00" not in l and "clock 00:00:0" in l)

        # Near the end of the first song the auto-start song follows without a gap.
        standin.send("seek 176")
        line = watch.expect("the hand-over", lambda l: l.startswith("PLAYING | song 2/8 Neon Rivers"))
        check(line.endswith("next Paper Lanterns (after a pause)"), "the next song after the pause: %r" % line)

        send("LIVE_STOP")
        watch.expect("stopped", lambda l: l.startswith("STOPPED | song 2/8 Neon Rivers"))
        check(send("LIVE_SELECT", "index=3") == 'sent {"cmd":"LIVE_SELECT","index":3}', "an integer argument")
        watch.expect("another song selected", lambda l: l.startswith("STOPPED | song 4/8 Paper Lanterns"))
        check(send("PRACTISE_RATE", "rate=0.8") == 'sent {"cmd":"PRACTISE_RATE","rate":0.8}', "a number argument")
        check(send("OPTIONS_LIVE_MARKERS", "enabled=false") ==
              'sent {"cmd":"OPTIONS_LIVE_MARKERS","enabled":false}', "a boolean argument")

        # What cannot be sent is refused before anything goes out.
        code, out, err = programs.run_remote("send", *(where + ["LIVE_SELECT", "index=first"]))
        check(code == 2 and "index must be an integer, not 'first'" in err, "a mistyped argument: %r" % err)
        code, out, err = programs.run_remote("send", *(where + ["LIVE_STOPP"]))
        check(code == 2 and "unknown command 'LIVE_STOPP'" in err, "an unknown command: %r" % err)
        code, out, err = programs.run_remote("send", "--list")
        check(code == 0 and "  PROJECT_TRACK_MUTE trackIndex=integer muted=true/false\n" in out, "the list: %r" % out)

        # The installed version, the one the build was configured with; nothing may follow the flag.
        with open(os.path.join(programs.build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
            version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", cache.read(), re.M).group(1)
        code, out, err = programs.run_remote("--version")
        check((code, out) == (0, "gigbolt-remote %s\n" % version), "the version: %r %r" % (out, err))
        code, out, err = programs.run_remote("--version", "extra")
        check(code == 2 and "unexpected extra" in err, "a word after --version: %r" % err)

        # Clear messages when nothing answers or listens.
        closed = free_tcp_port()
        code, out, err = programs.run_remote("send", "--port", str(closed), "PING")
        check(code == 1 and ("connection refused by 127.0.0.1:%d" % closed) in err, "refused: %r" % err)
        silent = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        silent.bind(("127.0.0.1", 0))
        try:
            code, out, err = programs.run_remote("discover", "--host", "127.0.0.1", "--discovery-port",
                                                 str(silent.getsockname()[1]))
            check(code == 1 and "no Gigbolt instance answered on 127.0.0.1" in err, "no instance: %r" % err)
            code, out, err = programs.run_remote("watch", "--host", "127.0.0.1", "--discovery-port",
                                                 str(silent.getsockname()[1]))
            check(code == 1 and "no Gigbolt instance answered on 127.0.0.1" in err, "watch, no instance: %r" % err)
        finally:
            silent.close()

        # The host hangs (stopped, its sockets still open): watch says so within a few seconds.
        if hasattr(signal, "SIGSTOP") and not programs.windows:
            os.kill(standin.proc.pid, signal.SIGSTOP)
            try:
                stopped = time.monotonic()
                check(watch.finish() == 1, "watch ends with exit 1 when the host is silent")
                check(time.monotonic() - stopped < 10.0, "watch noticed the silence in %.1f s"
                      % (time.monotonic() - stopped))
                check(any("silent for 3 s" in e for e in watch.errors), "silent: %r" % watch.errors)
            finally:
                os.kill(standin.proc.pid, signal.SIGCONT)
            watch = programs.start_remote("watch", *where)
            watch.expect_start("connected to 127.0.0.1:%d" % port)

        # The host goes away while watch runs.
        standin.quit()
        standin = None
        check(watch.finish() == 1, "watch ends with exit 1 when the connection is lost")
        check(any(("connection to 127.0.0.1:%d lost" % port) in e for e in watch.errors), "lost: %r" % watch.errors)
        watch = None
    finally:
        for program in (watch, standin):
            if program is not None:
                program.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("gigbolt-remote: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(parse_arguments()))
