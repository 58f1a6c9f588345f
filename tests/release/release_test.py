#!/usr/bin/env python3
"""A release as scripts/release writes it, read back: the files of the folder and nothing else, the
checksums, each archive's entries with their modes, owners and times, the user README and its links,
the version inside the binaries, the host's package with both systems' modules, the package
manager's index against its published format and the sources it names, the symbol versions the
Linux binaries need, a notice for every component linked in, earlier versions kept in the index,
and the same bytes again from the same commit.

scripts/test runs it with one release build (packaging twice from it); with --twice it builds the
release twice from scratch, in two different folders, and compares the two byte for byte."""

import argparse
import gzip
import hashlib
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
import xml.etree.ElementTree as ElementTree
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "support")]
from elf_needs import needed_libraries, needed_versions, version_number  # noqa: E402
from index_format import check_index  # noqa: E402
import link_map  # noqa: E402
from pe_version import check_version  # noqa: E402

BASE_URL = "https://downloads.example.net/gigbolt"
PACKAGER = os.path.join(ROOT, "tools", "release", "package.py")
NOTICES = "THIRD-PARTY-NOTICES"
# The oldest C library the Linux binaries load on, and the only libraries they may name.
GLIBC_BASELINE = (2, 28)
LINUX_LIBRARIES = {"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2", "ld-linux-x86-64.so.2"}
ARGS = None


def release(folder):
    """scripts/release with its build trees and dist inside `folder`; returns the dist folder."""
    dist = os.path.join(folder, "dist")
    subprocess.run([os.path.join(ROOT, "scripts", "release"), "--base-url", BASE_URL + "/",
                    "--dist", dist, "--build-dir", folder], check=True, stdout=subprocess.DEVNULL)
    return dist


def package(folder, dist, *extra, trees=None):
    """The packaging step alone, from the trees an earlier release built in `folder` (or from
    `trees`: (native, windows))."""
    native, windows = trees or (os.path.join(folder, "native"), os.path.join(folder, "win"))
    return subprocess.run([sys.executable, PACKAGER, "--native-dir", native, "--windows-dir", windows,
                           "--source-dir", ROOT, "--dist", dist, "--epoch", str(commit_time())] + list(extra),
                          capture_output=True, text=True)


def commit_time():
    return int(subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%ct"], check=True,
                              capture_output=True, text=True).stdout)


def read(path):
    with open(path, "rb") as source:
        return source.read()


def files_under(folder):
    """Every file below `folder`, by its path relative to it (with /), with its bytes."""
    found = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            found[os.path.relpath(path, folder).replace(os.sep, "/")] = read(path)
    return found


def parse_package_info(text):
    """reaper-package-info.txt: KEY "value" a line."""
    info = {}
    for line in text.splitlines():
        match = re.match(r'^([A-Z]+) "([^"]*)"$', line)
        if not match:
            raise ValueError("not KEY \"value\": %r" % line)
        info[match.group(1)] = match.group(2)
    return info


def notice_titles(text):
    """The title of each section of THIRD-PARTY-NOTICES (the line between two rules)."""
    return re.findall(r"^={20,}\n(.+)\n={20,}$", text, re.M)


def trees_with_addresses(folder, work, home, donation):
    """Copies of the two release trees' caches with the project's addresses set, beside links to the
    binaries they built; returns (native, windows)."""
    made = []
    for tree in ("native", "win"):
        copy = os.path.join(work, tree)
        os.makedirs(copy)
        for name in os.listdir(os.path.join(folder, tree)):
            if re.match(r"^(reaper_Gigbolt\.(so|dll)|gigbolt-remote(\.exe)?)$", name):
                os.symlink(os.path.join(folder, tree, name), os.path.join(copy, name))
        cache = read(os.path.join(folder, tree, "CMakeCache.txt")).decode("utf-8")
        cache = re.sub(r"^GIGBOLT_HOMEPAGE_URL:STRING=.*$", "GIGBOLT_HOMEPAGE_URL:STRING=" + home, cache, flags=re.M)
        cache = re.sub(r"^GIGBOLT_DONATION_URL:STRING=.*$", "GIGBOLT_DONATION_URL:STRING=" + donation, cache,
                       flags=re.M)
        with open(os.path.join(copy, "CMakeCache.txt"), "w", encoding="utf-8") as out:
            out.write(cache)
        made.append(copy)
    return tuple(made)


class Release(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = ARGS.work
        shutil.rmtree(cls.work, ignore_errors=True)
        cls.first = os.path.join(cls.work, "first")
        cls.dist = release(cls.first)
        cache = read(os.path.join(cls.first, "native", "CMakeCache.txt")).decode()
        cls.version = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)
        cls.home = re.search(r"^GIGBOLT_HOMEPAGE_URL:STRING=(.*)$", cache, re.M).group(1)
        cls.files = files_under(cls.dist)
        v = cls.version
        cls.folder = "gigbolt-%s/" % v
        cls.windows = "gigbolt-%s-windows-x64.zip" % v
        cls.linux = "gigbolt-%s-linux-x86_64.tar.gz" % v
        cls.host_package = "Gigbolt-%s.ReaperPkg" % v
        cls.modules = {"win64": "%s/reaper_Gigbolt.dll" % v, "linux64": "%s/reaper_Gigbolt.so" % v}
        cls.unpacked = os.path.join(cls.work, "unpacked")
        with tarfile.open(fileobj=io.BytesIO(cls.files[cls.linux])) as archive:
            archive.extractall(cls.unpacked)

    def zip_entries(self, name):
        """(name, mode, time, bytes) of each entry of the zip `name`, in order."""
        with zipfile.ZipFile(io.BytesIO(self.files[name])) as archive:
            self.assertIsNone(archive.testzip())
            return [(i.filename, (i.external_attr >> 16) & 0o7777, i.date_time, archive.read(i))
                    for i in archive.infolist()]

    def tar_contents(self):
        with tarfile.open(fileobj=io.BytesIO(gzip.decompress(self.files[self.linux]))) as archive:
            return {m.name: archive.extractfile(m).read() for m in archive.getmembers() if m.isfile()}

    def test_dist_holds_the_index_the_modules_the_archives_the_package_and_the_sums(self):
        self.assertRegex(self.version, r"^\d+\.\d+\.\d+$")
        self.assertEqual(sorted(self.files), sorted(["index.xml", "SHA256SUMS", self.windows, self.linux,
                                                     self.host_package] + list(self.modules.values())))

    def test_sums_name_every_other_file_with_its_hash(self):
        listed = {}
        for line in self.files["SHA256SUMS"].decode("ascii").splitlines():
            match = re.match(r"^([0-9a-f]{64})  (\S+)$", line)
            self.assertIsNotNone(match, line)
            listed[match.group(2)] = match.group(1)
        self.assertEqual(sorted(listed), sorted(name for name in self.files if name != "SHA256SUMS"))
        for name, digest in listed.items():
            self.assertEqual(hashlib.sha256(self.files[name]).hexdigest(), digest, name)

    def test_windows_zip_unpacks_into_its_version_folder_with_the_texts_for_users(self):
        entries = self.zip_entries(self.windows)
        f = self.folder
        self.assertEqual([(n, m) for n, m, _, _ in entries], [
            (f + "UserPlugins/reaper_Gigbolt.dll", 0o755), (f + "gigbolt-remote.exe", 0o755),
            (f + "README.md", 0o644), (f + "LICENSE", 0o644), (f + NOTICES, 0o644)])
        contents = {n: data for n, _, _, data in entries}
        self.assertIn(b"MIT License", contents[f + "LICENSE"])
        self.assertEqual(contents[f + NOTICES], read(os.path.join(ROOT, NOTICES)))
        self.assertEqual(contents[f + "UserPlugins/reaper_Gigbolt.dll"], self.files[self.modules["win64"]])
        with tempfile.TemporaryDirectory() as unpacked:
            for name in ("UserPlugins/reaper_Gigbolt.dll", "gigbolt-remote.exe"):
                path = os.path.join(unpacked, os.path.basename(name))
                with open(path, "wb") as out:
                    out.write(contents[f + name])
                self.assertEqual(check_version(path, self.version), [], name)

    def test_linux_tarball_unpacks_into_its_version_folder_owned_by_root(self):
        packed = self.files[self.linux]
        self.assertEqual(packed[3] & 0x08, 0, "the gzip header names no file")
        self.assertEqual(packed[4:8], b"\0\0\0\0", "the gzip header carries no time")
        f = self.folder
        with tarfile.open(fileobj=io.BytesIO(gzip.decompress(packed))) as archive:
            members = archive.getmembers()
            self.assertEqual([(m.name, m.mode, m.isdir()) for m in members], [
                (f[:-1], 0o755, True), (f + "UserPlugins", 0o755, True),
                (f + "UserPlugins/reaper_Gigbolt.so", 0o755, False), (f + "gigbolt-remote", 0o755, False),
                (f + "README.md", 0o644, False), (f + "LICENSE", 0o644, False), (f + NOTICES, 0o644, False)])
            for member in members:
                self.assertEqual((member.uid, member.gid, member.uname, member.gname, member.mtime),
                                 (0, 0, "root", "root", commit_time()), member.name)
        contents = self.tar_contents()
        module = contents[f + "UserPlugins/reaper_Gigbolt.so"]
        self.assertEqual(module[:4], b"\x7fELF")
        self.assertEqual(module[16], 3, "a shared object")
        self.assertEqual(module, self.files[self.modules["linux64"]])
        self.assertEqual(contents[f + NOTICES], read(os.path.join(ROOT, NOTICES)))

    def test_the_linux_remote_says_its_version(self):
        remote = os.path.join(self.unpacked, self.folder, "gigbolt-remote")
        done = subprocess.run([remote, "--version"], capture_output=True, text=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout), (0, "gigbolt-remote %s\n" % self.version), done.stderr)

    def test_linux_binaries_need_nothing_newer_than_glibc_2_28(self):
        for name in ("UserPlugins/reaper_Gigbolt.so", "gigbolt-remote"):
            path = os.path.join(self.unpacked, self.folder, name)
            libraries = set(needed_libraries(path))
            self.assertLessEqual(libraries, LINUX_LIBRARIES, "%s names a library of its own runtime" % name)
            needs = needed_versions(path)
            self.assertTrue(needs, "%s has version needs" % name)
            for library, versions in needs.items():
                self.assertIn(library, LINUX_LIBRARIES, name)
                for version in versions:
                    self.assertTrue(version.startswith("GLIBC_") and version != "GLIBC_PRIVATE",
                                    "%s needs %s of %s" % (name, version, library))
                    self.assertLessEqual(version_number(version), GLIBC_BASELINE,
                                         "%s needs %s of %s" % (name, version, library))

    def test_every_component_linked_in_has_its_notice(self):
        titles = notice_titles(read(os.path.join(ROOT, NOTICES)).decode("utf-8"))
        for tree in ("native", "win"):
            for binary in ("reaper_Gigbolt", "gigbolt-remote"):
                text = read(os.path.join(self.first, tree, binary + ".linkmap")).decode("utf-8", "replace")
                found, unknown = link_map.components(text)
                self.assertEqual(unknown, set(), "%s/%s: toolchain files of no known component" % (tree, binary))
                self.assertIn(link_map.GCC, found, "%s/%s" % (tree, binary))
                for component in found:
                    self.assertTrue(any(t.startswith(component) for t in titles),
                                    "%s/%s holds %s, which has no notice" % (tree, binary, component))
        # Header-only libraries appear in no link map: the sources that include them say so.
        for folder, include, title in (("src", "boost/", "Boost"), ("tools/remote", "nlohmann/", "JSON for Modern C++")):
            included = subprocess.run(["grep", "-rlE", r"#include <%s" % include, os.path.join(ROOT, folder)],
                                      capture_output=True, text=True).stdout
            if included:
                self.assertTrue(any(t.startswith(title) for t in titles), title)

    def test_user_readme_covers_what_a_user_does_and_its_links_hold(self):
        contents = self.tar_contents()
        zipped = {n: d for n, _, _, d in self.zip_entries(self.windows)}
        for platform, shipped, module in (("linux", contents, "reaper_Gigbolt.so"),
                                          ("windows", zipped, "reaper_Gigbolt.dll")):
            readme = shipped[self.folder + "README.md"].decode("utf-8")
            self.assertNotEqual(readme, read(os.path.join(ROOT, "README.md")).decode("utf-8"))
            for heading in ("## Install", "## Upgrade", "## Uninstall", "## Firewall", "## Unsigned files",
                            "## Phones", "## The first show"):
                self.assertIn(heading + "\n", readme, platform)
            self.assertIn("quit REAPER first", readme)
            self.assertIn("UserPlugins/" + module, readme)
            self.assertIn("`%s/index.xml`" % BASE_URL, readme)
            self.assertNotRegex(readme, r"@[A-Z_]+@", "every placeholder filled in")
            self.assertNotIn("](docs/", readme)
            self.assertNotIn("![", readme, "no pictures: none are shipped")
            self.assertEqual("Home page:" in readme, bool(self.home))
            for target in re.findall(r"\]\(([^)]+)\)", readme):
                if re.match(r"^https?://", target):
                    self.assertNotIn("example.org", target)
                else:
                    self.assertIn(self.folder + target, shipped, "%s links to %s" % (platform, target))

    def test_host_package_holds_both_modules_in_their_system_folders_and_the_texts(self):
        entries = self.zip_entries(self.host_package)
        self.assertEqual([n for n, _, _, _ in entries], [
            "reaper-package-info.txt", "os_win_x64/UserPlugins/reaper_Gigbolt.dll",
            "os_linux_x86_64/UserPlugins/reaper_Gigbolt.so", "Data/Gigbolt/LICENSE", "Data/Gigbolt/" + NOTICES])
        contents = {n: d for n, _, _, d in entries}
        info = parse_package_info(contents["reaper-package-info.txt"].decode("utf-8"))
        self.assertEqual((info["NAME"], info["VERSION"]), ("Gigbolt", self.version))
        self.assertTrue(info["AUTHOR"])
        self.assertEqual(info.get("URL", ""), self.home, "the URL line only with a home page")
        self.assertEqual(contents["os_win_x64/UserPlugins/reaper_Gigbolt.dll"], self.files[self.modules["win64"]])
        self.assertEqual(contents["os_linux_x86_64/UserPlugins/reaper_Gigbolt.so"],
                         self.files[self.modules["linux64"]])
        self.assertIn(b"MIT License", contents["Data/Gigbolt/LICENSE"])
        self.assertEqual(contents["Data/Gigbolt/" + NOTICES], read(os.path.join(ROOT, NOTICES)))

    def test_every_zip_entry_carries_the_commit_time(self):
        for name in (self.windows, self.host_package):
            for entry, _, stamp, _ in self.zip_entries(name):
                # Zip times are kept to two seconds.
                self.assertEqual(stamp[:6], tuple(time.gmtime(commit_time() & ~1)[:6]), entry)

    def test_index_follows_the_format_and_its_sources_are_the_files_beside_it(self):
        text = self.files["index.xml"].decode("utf-8")
        self.assertEqual(check_index(text), [])
        root = ElementTree.fromstring(self.files["index.xml"])
        self.assertEqual(root.get("name"), "Gigbolt")
        package = root.find("category[@name='Extensions']/reapack[@name='Gigbolt.ext']")
        self.assertEqual(package.get("type"), "extension")
        self.assertTrue(package.find("metadata/description").text.startswith("{\\rtf1"))
        self.assertEqual([l.get("rel") for l in package.findall("metadata/link")], [], "no address set, no link")
        versions = package.findall("version")
        self.assertEqual([v.get("name") for v in versions], [self.version])
        version = versions[0]
        self.assertEqual(version.get("time"), time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(commit_time())))
        entries = re.split(r"^## ", read(os.path.join(ROOT, "CHANGELOG.md")).decode("utf-8"), flags=re.M)
        entry = next(e for e in entries if e.startswith(self.version + "\n"))[len(self.version):].strip()
        self.assertEqual(version.find("changelog").text, entry, "the version's entry of CHANGELOG.md")
        sources = [(s.get("platform"), s.get("file"), s.text) for s in version.findall("source")]
        self.assertEqual(sources, [
            ("win64", "reaper_Gigbolt.dll", "%s/%s" % (BASE_URL, self.modules["win64"])),
            ("linux64", "reaper_Gigbolt.so", "%s/%s" % (BASE_URL, self.modules["linux64"]))])
        for _, _, address in sources:
            self.assertIn(address[len(BASE_URL) + 1:], self.files, "the index names a file the folder has")

    def test_index_checker_finds_what_breaks_the_format(self):
        good = self.files["index.xml"].decode("utf-8")
        cases = [
            ("a repository without a name", good.replace('name="Gigbolt">', ">", 1)),
            ("an unknown platform", good.replace('platform="win64"', 'platform="win65"')),
            ("a relative source", good.replace(">%s/" % BASE_URL, ">files/", 1)),
            ("a time that is not UTC ISO 8601", re.sub(r'time="[^"]+"', 'time="yesterday"', good)),
            ("an unknown package type", good.replace('type="extension"', 'type="plugin"')),
            ("an element where none belongs", good.replace("<changelog>", "<notes/><changelog>", 1)),
            ("not well-formed", good.replace("</index>", "")),
        ]
        for what, text in cases:
            self.assertNotEqual(check_index(text), [], what)

    def test_earlier_versions_in_the_folder_stay_in_the_index(self):
        dist = os.path.join(self.work, "with-earlier")
        shutil.rmtree(dist, ignore_errors=True)
        shutil.copytree(self.dist, dist)
        earlier = self.files["index.xml"].decode("utf-8").replace(self.version, "0.9.0")
        earlier = earlier.replace(re.search(r'time="([^"]+)"', earlier).group(1), "2026-05-01T12:00:00Z")
        with open(os.path.join(dist, "index.xml"), "w", encoding="utf-8") as out:
            out.write(earlier)
        os.rename(os.path.join(dist, self.version), os.path.join(dist, "0.9.0"))
        result = package(self.first, dist, "--base-url", BASE_URL)
        self.assertEqual(result.returncode, 0, result.stderr)
        text = read(os.path.join(dist, "index.xml")).decode("utf-8")
        self.assertEqual(check_index(text), [])
        versions = ElementTree.fromstring(text.encode()).findall(".//version")
        self.assertEqual([(v.get("name"), v.get("time")) for v in versions],
                         [(self.version, time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(commit_time()))),
                          ("0.9.0", "2026-05-01T12:00:00Z")])
        self.assertEqual([s.text for s in versions[1].findall("source")],
                         ["%s/0.9.0/reaper_Gigbolt.dll" % BASE_URL, "%s/0.9.0/reaper_Gigbolt.so" % BASE_URL])
        kept = files_under(dist)
        self.assertIn("0.9.0/reaper_Gigbolt.so", kept)
        self.assertIn("0.9.0/reaper_Gigbolt.so", kept["SHA256SUMS"].decode())

    def test_a_damaged_index_is_refused_and_kept(self):
        for what, damaged in (("cut short", self.files["index.xml"][:200]),
                              ("another repository's", self.files["index.xml"].replace(b'name="Gigbolt"', b'name="X"', 1))):
            dist = os.path.join(self.work, "damaged")
            shutil.rmtree(dist, ignore_errors=True)
            os.makedirs(dist)
            with open(os.path.join(dist, "index.xml"), "wb") as out:
                out.write(damaged)
            result = package(self.first, dist, "--base-url", BASE_URL)
            self.assertNotEqual(result.returncode, 0, what)
            self.assertEqual(files_under(dist), {"index.xml": damaged}, what)

    def test_an_unsafe_address_writes_nothing(self):
        for bad in ("https://example.net/a b", "file:///etc", 'https://example.net/"x', "https://example.net/$x",
                    "https://example.net/\nx", "https://example.net/a&b", ""):
            out = os.path.join(self.work, "refused")
            shutil.rmtree(out, ignore_errors=True)
            result = package(self.first, out, "--base-url", bad)
            self.assertNotEqual(result.returncode, 0, bad)
            self.assertIn("base address", result.stderr)
            self.assertFalse(os.path.exists(out), bad)
        for home, donation, what in (('https://example.net/"x', "", "home page address"),
                                     ("", "javascript:alert(1)", "donation address")):
            work = tempfile.mkdtemp(dir=self.work)
            out = os.path.join(work, "dist")
            result = package(self.first, out, "--base-url", BASE_URL,
                             trees=trees_with_addresses(self.first, work, home, donation))
            self.assertNotEqual(result.returncode, 0, what)
            self.assertIn(what, result.stderr)
            self.assertFalse(os.path.exists(out), what)

    def test_the_project_addresses_reach_the_index_the_package_and_the_readme(self):
        home, donation = "https://gigbolt.example.net", "https://gigbolt.example.net/donate"
        work = tempfile.mkdtemp(dir=self.work)
        out = os.path.join(work, "dist")
        result = package(self.first, out, "--base-url", BASE_URL, trees=trees_with_addresses(self.first, work, home, donation))
        self.assertEqual(result.returncode, 0, result.stderr)
        text = read(os.path.join(out, "index.xml")).decode("utf-8")
        self.assertEqual(check_index(text), [])
        links = ElementTree.fromstring(text.encode()).findall(".//metadata/link")
        self.assertEqual([(l.get("rel"), l.text) for l in links], [("website", home), ("donation", donation)])
        with zipfile.ZipFile(os.path.join(out, self.host_package)) as archive:
            info = parse_package_info(archive.read("reaper-package-info.txt").decode("utf-8"))
            self.assertEqual(info["URL"], home)
        with zipfile.ZipFile(os.path.join(out, self.windows)) as archive:
            self.assertIn("Home page: %s\n" % home, archive.read(self.folder + "README.md").decode("utf-8"))

    def test_no_placeholder_address_anywhere(self):
        for name, data in self.files.items():
            self.assertNotIn(b"example.org", data, name)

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
