#!/usr/bin/env python3
"""Checks that the code under src/ keeps to its layers, bottom to top:

    platform < host < project < {show, practise} < app < ui < {ui/win32, remote} < module

A file may include headers of its own folder and of folders below it; an include that points up, or
sideways to a folder of the same rank, fails. So does the name of the host's function table,
g_host, anywhere outside src/host and src/project: every call to the host goes through project/.

Usage: check_layers.py [--source-dir DIR]
Prints one line per fault (file:line: what) and exits 1 when there is any."""

import argparse
import os
import re
import sys

RANKS = {
    "platform": 0,
    "host": 1,
    "project": 2,
    "show": 3,
    "practise": 3,
    "app": 4,
    "ui": 5,
    "ui/win32": 6,
    "remote": 6,
    "module": 7,
}
HOST_TABLE_FOLDERS = ("host", "project")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
HOST_TABLE = re.compile(r"\bg_host\b")
SOURCE_SUFFIXES = (".h", ".cpp")


def layer_of(path):
    """The layer of a path relative to src/ (a file or an included header); None for a header that
    lies in no folder of src/ (a generated one)."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "ui" and len(parts) > 2 and parts[1] == "win32":
        return "ui/win32"
    return parts[0]


def include_allowed(from_layer, to_layer):
    return to_layer == from_layer or RANKS[to_layer] < RANKS[from_layer]


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")


def check(source_dir):
    """The faults of the tree at source_dir (which holds src/), as 'file:line: what' strings."""
    src = os.path.join(source_dir, "src")
    faults = []
    for rel in source_files(src):
        shown = "src/" + rel
        own = layer_of(rel)
        if own not in RANKS:
            faults.append(f"{shown}:1: the folder {own or '.'} has no place in the layers")
            continue
        with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, text in enumerate(lines, 1):
            match = INCLUDE.match(text)
            if match:
                header = match.group(1)
                target = layer_of(header)
                if target in RANKS and not include_allowed(own, target):
                    way = "sideways" if RANKS[target] == RANKS[own] else "up"
                    faults.append(f"{shown}:{number}: {own} includes {header} ({way}, from {own} to {target})")
            if own not in HOST_TABLE_FOLDERS and HOST_TABLE.search(text):
                faults.append(f"{shown}:{number}: g_host outside host/ and project/")
    return faults


def report(faults, summary, passed):
    """Prints the faults and a last line (`summary` of their count, or `passed`); the exit status."""
    for fault in faults:
        print(fault)
    if faults:
        print(summary.format(len(faults)))
        return 1
    print(passed)
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--source-dir", default=root)
    args = parser.parse_args(argv)
    return report(check(args.source_dir), "{} layer fault(s)",
                  "layers: every include points down, and only host/ and project/ name g_host")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
