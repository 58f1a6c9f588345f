#!/usr/bin/env python3
"""A release as scripts/release writes it, unpacked and read back: the four files and nothing else,
each archive's entries with their modes, owners and times, the version inside the Windows binaries
against CMake's, the host's package information, the package manager's header, and the same bytes
again from the same commit.

scripts/test runs it with one release build (packaging twice from it); with --twice it builds the
release twice from scratch, in two different folders, and compares the two byte for byte."""

import argparse
import gzip
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from pe_version import check_version  # noqa: E402

BASE_URL = "https://downloads.example.net/gigbolt"
PACKAGER = os.path.join(ROOT, "tools", "release", "package.py")
ARGS = None


def release(folder):
    """scripts/release with its build trees and dist inside `folder`; returns the dist folder."""
    dist = os.path.join(folder, "dist")
    subprocess.run([os.path.join(ROOT, "scripts", "release"), "--base-url", BASE_URL + "/",
                    "--dist", dist, "--build-dir", folder], check=True, stdout=subprocess.DEVNULL)
    return dist


def package(folder, dist, *extra):
    """The packaging step alone, from the trees an earlier release built in `folder`."""
    return subprocess.run([sys.executable, PACKAGER, "--native-dir", os.path.join(folder, "native"),
                           "--windows-dir", os.path.join(folder, "win"), "--source-dir", ROOT, "--dist", dist,
                           "--epoch", str(commit_time())] + list(extra), capture_output=True, text=True)


def commit_time():
    return int(subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%ct"], check=True,
                              capture_output=True, text=True).stdout)


def read(path):
    with open(path, "rb") as source:
        return source.read()


def files_under(folder):
    """Every file below `folder`, by its path relative to it, with its bytes."""
    found = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            found[os.path.relpath(path, folder)] = read(path)
    return found


def parse_metadata_header(text):
    """The package manager's tags: "@tag value" on one line, or "@tag" followed by lines two spaces
    in. Returns {tag: value or list of lines}; raises ValueError on any other line."""
    tags = {}
    current = None
    for number, line in enumerate(text.splitlines(), 1):
        match = re.match(r"^@(\w+)(?: (.+))?$", line)
        if match:
            current = match.group(1)
            if current in tags:
                raise ValueError("line %d: @%s twice" % (number, current))
            tags[current] = match.group(2) if match.group(2) is not None else []
            continue
        if current is not None and isinstance(tags[current], list) and line.startswith("  "):
            tags[current].append(line[2:])
            continue
        raise ValueError("line %d is no tag and continues none: %r" % (number, line))
    return tags


def parse_package_info(text):
    """reaper-package-info.txt: KEY "value" a line."""
    info = {}
    for line in text.splitlines():
        match = re.match(r'^([A-Z]+) "([^"]*)"$', line)
        if not match:
            raise ValueError("not KEY \"value\": %r" % line)
        info[match.group(1)] = match.group(2)
    return info


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = ARGS.work
        shutil.rmtree(cls.work, ignore_errors=True)
        cls.first = os.path.join(cls.work, "first")
        cls.dist = release(cls.first)
        cls.version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$",
                                read(os.path.join(cls.first, "native", "CMakeCache.txt")).decode(), re.M).group(1)
        cls.files = files_under(cls.dist)
        v = cls.version
        cls.windows = "gigbolt-%s-windows-x64.zip" % v
        cls.linux = "gigbolt-%s-linux-x86_64.tar.gz" % v
        cls.host_package = "Gigbolt-%s.ReaperPkg" % v
        cls.metadata = os.path.join("Extensions", "Gigbolt.ext")

    def zip_entries(self, name):
        """(name, mode, time, bytes) of each entry of the zip `name`, in order."""
        with zipfile.ZipFile(io.BytesIO(self.files[name])) as archive:
            self.assertIsNone(archive.testzip())
            return [(i.filename, (i.external_attr >> 16) & 0o7777, i.date_time, archive.read(i))
                    for i in archive.infolist()]

    def test_dist_holds_the_four_files_named_by_the_version(self):
        self.assertRegex(self.version, r"^\d+\.\d+\.\d+$")
        self.assertEqual(sorted(self.files), sorted([self.windows, self.linux, self.host_package, self.metadata]))

    def test_windows_zip_holds_the_module_for_user_plugins_the_remote_and_the_texts(self):
        entries = self.zip_entries(self.windows)
        self.assertEqual([(n, m) for n, m, _, _ in entries], [
            ("UserPlugins/reaper_Gigbolt.dll", 0o755), ("gigbolt-remote.exe", 0o755),
            ("README.md", 0o644), ("LICENSE", 0o644)])
        contents = {n: data for n, _, _, data in entries}
        self.assertIn(b"MIT License", contents["LICENSE"])
        self.assertEqual(contents["README.md"], read(os.path.join(ROOT, "README.md")))
        with tempfile.TemporaryDirectory() as unpacked:
            for name in ("UserPlugins/reaper_Gigbolt.dll", "gigbolt-remote.exe"):
                path = os.path.join(unpacked, os.path.basename(name))
                with open(path, "wb") as out:
                    out.write(contents[name])
                self.assertEqual(check_version(path, self.version), [], name)

    def test_linux_tarball_holds_the_native_module_and_the_remote_owned_by_root(self):
        packed = self.files[self.linux]
        self.assertEqual(packed[3] & 0x08, 0, "the gzip header names no file")
        self.assertEqual(packed[4:8], b"\0\0\0\0", "the gzip header carries no time")
        with tarfile.open(fileobj=io.BytesIO(gzip.decompress(packed))) as archive:
            members = archive.getmembers()
            self.assertEqual([(m.name, m.mode, m.isdir()) for m in members], [
                ("UserPlugins", 0o755, True), ("UserPlugins/reaper_Gigbolt.so", 0o755, False),
                ("gigbolt-remote", 0o755, False), ("README.md", 0o644, False), ("LICENSE", 0o644, False)])
            for member in members:
                self.assertEqual((member.uid, member.gid, member.uname, member.gname, member.mtime),
                                 (0, 0, "root", "root", commit_time()), member.name)
            module = archive.extractfile("UserPlugins/reaper_Gigbolt.so").read()
            remote = archive.extractfile("gigbolt-remote").read()
        self.assertEqual(module[:4], b"\x7fELF")
        self.assertEqual(module[16], 3, "a shared object")
        self.assertEqual(remote[:4], b"\x7fELF")

    def test_host_package_holds_its_information_and_the_same_module_as_the_zip(self):
        entries = self.zip_entries(self.host_package)
        self.assertEqual([n for n, _, _, _ in entries], ["reaper-package-info.txt", "UserPlugins/reaper_Gigbolt.dll"])
        info = parse_package_info(entries[0][3].decode("utf-8"))
        self.assertEqual(sorted(info), ["AUTHOR", "NAME", "URL", "VERSION"])
        self.assertEqual((info["NAME"], info["VERSION"]), ("Gigbolt", self.version))
        self.assertTrue(info["AUTHOR"])
        self.assertRegex(info["URL"], r"^https?://\S+$")
        zip_module = dict((n, d) for n, _, _, d in self.zip_entries(self.windows))["UserPlugins/reaper_Gigbolt.dll"]
        self.assertEqual(entries[1][3], zip_module)

    def test_every_zip_entry_carries_the_commit_time(self):
        for name in (self.windows, self.host_package):
            for entry, _, stamp, _ in self.zip_entries(name):
                # Zip times are kept to two seconds.
                self.assertEqual(stamp[:6], tuple(time.gmtime(commit_time() & ~1)[:6]), entry)

    def test_package_manager_header_parses_and_provides_each_platform(self):
        tags = parse_metadata_header(self.files[self.metadata].decode("utf-8"))
        self.assertEqual(sorted(tags), ["about", "author", "changelog", "description", "provides", "version"])
        self.assertEqual(tags["version"], self.version)
        for single in ("description", "author"):
            self.assertIsInstance(tags[single], str)
        for several in ("about", "changelog"):
            self.assertTrue("".join(tags[several]).strip(), several)
        self.assertTrue(any(line.startswith("- ") for line in tags["changelog"]), "the changelog is a list")
        provided = []
        for line in tags["provides"]:
            match = re.match(r"^\[(\w+)\] (\S+) (\S+)$", line)
            self.assertIsNotNone(match, line)
            provided.append(match.groups())
        url = BASE_URL + "/$version/$path"
        self.assertEqual(provided, [("win64", "reaper_Gigbolt.dll", url), ("linux64", "reaper_Gigbolt.so", url)])

    def test_an_unsafe_base_address_writes_nothing(self):
        for bad in ("https://example.net/a b", "file:///etc", 'https://example.net/"x', "https://example.net/$x",
                    "https://example.net/\nx"):
            out = os.path.join(self.work, "refused")
            shutil.rmtree(out, ignore_errors=True)
            result = package(self.first, out, "--base-url", bad)
            self.assertNotEqual(result.returncode, 0, bad)
            self.assertIn("base address", result.stderr)
            self.assertFalse(os.path.exists(out), bad)

    def test_the_same_commit_gives_the_same_bytes(self):
        if ARGS.twice:
            again = release(os.path.join(self.work, "second"))
        else:
            again = os.path.join(self.work, "packed-again")
            result = package(self.first, again, "--base-url", BASE_URL)
            self.assertEqual(result.returncode, 0, result.stderr)
        second = files_under(again)
        self.assertEqual(sorted(second), sorted(self.files))
        self.assertEqual([name for name in sorted(self.files) if second[name] != self.files[name]], [])


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "release-test"),
                        help="where the release trees and their dist folders go")
    parser.add_argument("--twice", action="store_true", help="build the release a second time from scratch")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
