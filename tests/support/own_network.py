"""Runs one test in a network namespace of its own, with only the loopback interface up, so tests
that bind the product's fixed ports run side by side without meeting each other or anything else on
the machine.

    own_network.py --probe                  exit 0 when this machine allows it (root, or
                                            unprivileged user namespaces), 1 otherwise
    own_network.py [--own-wine-prefix] -- COMMAND...

Wine makes its sockets in the wineserver, one per prefix, and that server lives in the namespace of
the process that started it. With --own-wine-prefix the command gets a prefix of its own: a copy of
the prepared one (WINEPREFIX, as scripts/wine-run finds it) whose files are hard links, so the copy
costs almost nothing; the registry files, which the server rewrites, are real copies. The copy's
server is ended and the copy removed when the command has ended."""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")


def unshare_words():
    """The unshare command that gives a new network namespace: root may make one directly; anyone else
    through a user namespace of their own in which they are root."""
    return ["unshare", "-n"] if os.geteuid() == 0 else ["unshare", "-r", "-n"]


def in_own_network(command):
    # `ip` brings loopback up inside; the test's command replaces the shell.
    return unshare_words() + ["sh", "-c", 'ip link set lo up && exec "$@"', "own-network"] + command


def probe():
    try:
        done = subprocess.run(in_own_network(["true"]), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        return 1
    return 0 if done.returncode == 0 else 1


def prepared_wine_prefix():
    prefix = os.environ.get("WINEPREFIX") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache"), "gigbolt-wine")
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        # The first use makes it, as scripts/wine-run does for any program.
        subprocess.run([WINE_RUN, "cmd", "/c", "exit"], env=dict(os.environ, WINEPREFIX=prefix),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return prefix


def copy_wine_prefix(source, parent):
    copy = os.path.join(parent, "prefix")
    shutil.copytree(source, copy, symlinks=True, copy_function=os.link,
                    ignore=shutil.ignore_patterns("*.reg", "wineserver"))
    for name in os.listdir(source):
        if name.endswith(".reg"):
            shutil.copy2(os.path.join(source, name), os.path.join(copy, name))
    return copy


def run(command, own_wine_prefix):
    env = dict(os.environ)
    work = None
    if own_wine_prefix:
        work = tempfile.mkdtemp(prefix="gigbolt-wine-")
        env["WINEPREFIX"] = copy_wine_prefix(prepared_wine_prefix(), work)
    try:
        return subprocess.run(in_own_network(command), env=env).returncode
    finally:
        if work is not None:
            # The server is gone before its prefix is, so no later copy that happens to get the same
            # folder identity meets a server on its way out.
            for stop in (["wineserver", "-k"], ["wineserver", "-w"]):
                subprocess.run(stop, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shutil.rmtree(work, ignore_errors=True)


def main(argv):
    if argv == ["--probe"]:
        return probe()
    own_wine_prefix = bool(argv) and argv[0] == "--own-wine-prefix"
    if own_wine_prefix:
        argv = argv[1:]
    if not argv or argv[0] != "--" or len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    return run(argv[1:], own_wine_prefix)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
