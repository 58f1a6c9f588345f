#!/usr/bin/env python3
"""Writes the release files from two built trees (scripts/release builds them):

  gigbolt-VERSION-windows-x64.zip      UserPlugins/reaper_Gigbolt.dll, gigbolt-remote.exe, README.md, LICENSE
  gigbolt-VERSION-linux-x86_64.tar.gz  UserPlugins/reaper_Gigbolt.so, gigbolt-remote, README.md, LICENSE
  Gigbolt-VERSION.ReaperPkg            reaper-package-info.txt, UserPlugins/reaper_Gigbolt.dll (the host
                                       installs it when the file is dropped on its window)
  Extensions/Gigbolt.ext               the package manager's metadata for both platforms

The same inputs give the same bytes: every entry has the given time, owner root, a fixed mode, and
the entries are written in a fixed order; the gzip header has no name and no time."""

import argparse
import gzip
import io
import os
import re
import sys
import tarfile
import time
import zipfile

NAME = "Gigbolt"
AUTHOR = "the Gigbolt developers"
DESCRIPTION = "Gigbolt: the project's regions as a live show, with practise, sound-check and phone remotes"
VERSION_PATTERN = re.compile(r"[0-9]+\.[0-9]+\.[0-9]+")
# A value goes into a quoted field or one line of a metadata file: no quotes, spaces or controls.
URL_PATTERN = re.compile(r"https?://[^\s\"'<>\\]+")
ZIP_EPOCH = 315532800  # 1980-01-01, the earliest time a zip entry can hold

EXECUTABLE = 0o755
DATA = 0o644


def read_cmake_cache(build_dir):
    """The CMake cache of a configured tree, as a dict of name to value."""
    values = {}
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", line.rstrip("\n"))
            if match:
                values[match.group(1)] = match.group(2)
    return values


def download_url(base_url):
    """The address the package manager downloads a file from: the base address followed by the
    manager's own placeholders, which it fills in itself."""
    base = base_url.rstrip("/")
    if not URL_PATTERN.fullmatch(base) or "$" in base:
        raise ValueError("the base address must be an http(s) address without spaces, quotes or '$': %r" % base_url)
    return base + "/$version/$path"


def readme_introduction(readme_text):
    """The README's opening paragraphs, between the title and the first section."""
    lines = readme_text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("# ")) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    return "\n".join(lines[start:end]).strip()


def changelog_entry(changelog_text, version):
    """What CHANGELOG.md says under "## VERSION"; a version without an entry is not released."""
    lines = changelog_text.splitlines()
    heading = "## " + version
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == heading) + 1
    except StopIteration:
        raise ValueError("CHANGELOG.md has no entry '%s'" % heading) from None
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    entry = "\n".join(lines[start:end]).strip()
    if not entry:
        raise ValueError("CHANGELOG.md's entry '%s' is empty" % heading)
    return entry


def indented(text):
    """A value of several lines: each on a line of its own, two spaces in."""
    return "".join("  " + line + "\n" if line else "  \n" for line in text.splitlines())


def package_metadata(version, url, about, changelog):
    """The package manager's file: its header of tags is the whole content."""
    return ("@description %s\n" % DESCRIPTION
            + "@version %s\n" % version
            + "@author %s\n" % AUTHOR
            + "@about\n" + indented(about)
            + "@changelog\n" + indented(changelog)
            + "@provides\n"
            + "  [win64] reaper_Gigbolt.dll %s\n" % url
            + "  [linux64] reaper_Gigbolt.so %s\n" % url)


def package_info(version, home_url):
    """reaper-package-info.txt of the host's own package file."""
    return 'NAME "%s"\nVERSION "%s"\nAUTHOR "%s"\nURL "%s"\n' % (NAME, version, AUTHOR, home_url)


def write_zip(path, entries, epoch):
    """entries: (name in the archive, bytes, mode), written in this order."""
    stamp = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    with zipfile.ZipFile(path, "w") as archive:
        for name, data, mode in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the modes below are what unzip restores
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)


def write_tar_gz(path, entries, epoch):
    """entries as for write_zip; each folder on the way gets an entry of its own before its files."""
    folders = []
    for name, _, _ in entries:
        parts = name.split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            folder = "/".join(parts[:depth])
            if folder not in folders:
                folders.append(folder)
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.USTAR_FORMAT) as archive:

        def add(info, data=None):
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            archive.addfile(info, io.BytesIO(data) if data is not None else None)

        for folder in folders:
            info = tarfile.TarInfo(folder)
            info.type = tarfile.DIRTYPE
            info.mode = EXECUTABLE
            add(info)
        for name, data, mode in entries:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mode = mode
            add(info, data)
    with open(path, "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as packed:
            packed.write(buffer.getvalue())


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def read(path):
    with open(path, "rb") as source:
        return source.read()


def release_names(version):
    """The files of one release, relative to the dist folder."""
    return {
        "windows": "gigbolt-%s-windows-x64.zip" % version,
        "linux": "gigbolt-%s-linux-x86_64.tar.gz" % version,
        "host_package": "%s-%s.ReaperPkg" % (NAME, version),
        "metadata": "Extensions/%s.ext" % NAME,
    }


def remove_earlier_releases(dist):
    """Release files of any version left in dist; nothing else there is touched."""
    patterns = [r"^gigbolt-.*-windows-x64\.zip$", r"^gigbolt-.*-linux-x86_64\.tar\.gz$", r"^Gigbolt-.*\.ReaperPkg$"]
    for name in os.listdir(dist):
        if any(re.match(p, name) for p in patterns):
            os.remove(os.path.join(dist, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native-dir", required=True, help="the native tree, built")
    parser.add_argument("--windows-dir", required=True, help="the Windows tree, built")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--epoch", type=int, required=True, help="time of every archive entry (seconds since 1970)")
    parser.add_argument("--base-url", help="where the released files are downloaded from (default: the tree's setting)")
    args = parser.parse_args()

    native = read_cmake_cache(args.native_dir)
    windows = read_cmake_cache(args.windows_dir)
    version = native["CMAKE_PROJECT_VERSION"]
    if windows["CMAKE_PROJECT_VERSION"] != version:
        raise SystemExit("the two trees were configured from different versions")
    if not VERSION_PATTERN.fullmatch(version):
        raise SystemExit("the project version %r is not MAJOR.MINOR.PATCH" % version)
    home_url = native["GIGBOLT_HOMEPAGE_URL"]
    try:
        url = download_url(args.base_url or native["GIGBOLT_DOWNLOAD_URL"])
        if not URL_PATTERN.fullmatch(home_url):
            raise ValueError("the home page setting is not an http(s) address: %r" % home_url)
        source = args.source_dir
        readme = read(os.path.join(source, "README.md"))
        license_text = read(os.path.join(source, "LICENSE"))
        about = readme_introduction(readme.decode("utf-8"))
        with open(os.path.join(source, "CHANGELOG.md"), encoding="utf-8") as changelog:
            changes = changelog_entry(changelog.read(), version)
    except ValueError as error:
        raise SystemExit(str(error)) from None

    dll = read(os.path.join(args.windows_dir, "reaper_Gigbolt.dll"))
    names = release_names(version)
    os.makedirs(os.path.join(args.dist, "Extensions"), exist_ok=True)
    remove_earlier_releases(args.dist)
    write_zip(os.path.join(args.dist, names["windows"]), [
        ("UserPlugins/reaper_Gigbolt.dll", dll, EXECUTABLE),
        ("gigbolt-remote.exe", read(os.path.join(args.windows_dir, "gigbolt-remote.exe")), EXECUTABLE),
        ("README.md", readme, DATA),
        ("LICENSE", license_text, DATA),
    ], args.epoch)
    write_tar_gz(os.path.join(args.dist, names["linux"]), [
        ("UserPlugins/reaper_Gigbolt.so", read(os.path.join(args.native_dir, "reaper_Gigbolt.so")), EXECUTABLE),
        ("gigbolt-remote", read(os.path.join(args.native_dir, "gigbolt-remote")), EXECUTABLE),
        ("README.md", readme, DATA),
        ("LICENSE", license_text, DATA),
    ], args.epoch)
    write_zip(os.path.join(args.dist, names["host_package"]), [
        ("reaper-package-info.txt", package_info(version, home_url).encode("utf-8"), DATA),
        ("UserPlugins/reaper_Gigbolt.dll", dll, EXECUTABLE),
    ], args.epoch)
    write_text(os.path.join(args.dist, names["metadata"]), package_metadata(version, url, about, changes))
    for name in names.values():
        print(os.path.join(args.dist, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
