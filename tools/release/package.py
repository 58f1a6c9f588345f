#!/usr/bin/env python3
"""Writes a release from two built trees (scripts/release builds them) into a folder that is
uploaded as it stands to the base address given:

  index.xml                            the package manager's repository index: this version and every
                                       earlier one already listed there
  VERSION/reaper_Gigbolt.dll, .so      the bare modules, where the index's sources point
  gigbolt-VERSION-windows-x64.zip      gigbolt-VERSION/: UserPlugins/reaper_Gigbolt.dll, gigbolt-remote.exe,
                                       README.md (for users), LICENSE, THIRD-PARTY-NOTICES
  gigbolt-VERSION-linux-x86_64.tar.gz  the same with reaper_Gigbolt.so and gigbolt-remote
  Gigbolt-VERSION.ReaperPkg            the host's own package: both modules in its per-system folders,
                                       the licence and the notices
  SHA256SUMS                           the checksum of every other file of the folder

Files of earlier versions stay where they are. The same inputs give the same bytes."""

import argparse
import hashlib
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from archives import DATA, EXECUTABLE, write_tar_gz, write_zip  # noqa: E402
import repository_index  # noqa: E402

NAME = "Gigbolt"
PACKAGE = NAME + ".ext"
AUTHOR = "the Gigbolt developers"
TITLE = "Gigbolt: the project's regions as a live show, with practise, sound-check and phone remotes"
VERSION_PATTERN = re.compile(r"[0-9]+\.[0-9]+\.[0-9]+")
# An address goes into a quoted field, an XML document and a line of text: no quotes, spaces,
# controls, markup or '$'.
URL_PATTERN = re.compile(r"https?://[^\s\"'<>\\$&]+")
INDEX = "index.xml"
SUMS = "SHA256SUMS"
NOTICES = "THIRD-PARTY-NOTICES"
# The host's package: what goes into each system's folder, and where the texts go.
HOST_PACKAGE_FOLDERS = {"windows": "os_win_x64", "linux": "os_linux_x86_64"}
HOST_PACKAGE_TEXTS = "Data/Gigbolt/"

# Per platform: the package manager's name for it, the module, the remote and the archive's suffix.
PLATFORMS = {
    "windows": ("win64", "reaper_Gigbolt.dll", "gigbolt-remote.exe", "windows-x64.zip"),
    "linux": ("linux64", "reaper_Gigbolt.so", "gigbolt-remote", "linux-x86_64.tar.gz"),
}


def read_cmake_cache(build_dir):
    """The CMake cache of a configured tree, as a dict of name to value."""
    values = {}
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"^([A-Za-z0-9_]+):[A-Z]+=(.*)$", line.rstrip("\n"))
            if match:
                values[match.group(1)] = match.group(2)
    return values


def checked_address(value, what, required):
    """`value` without a trailing slash; empty when not set and not required."""
    address = value.rstrip("/")
    if not address and not required:
        return ""
    if not URL_PATTERN.fullmatch(address):
        raise ValueError("the %s must be an http(s) address without spaces, quotes, '<>&$' or '\\': %r" % (what, value))
    return address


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


def user_readme(template, version, platform, index_url, home_url):
    """The README an archive carries, for `platform`; a line naming the home page goes when there is
    none, with the empty line after it."""
    _, module, remote, _ = PLATFORMS[platform]
    lines = []
    skip_blank = False
    for line in template.splitlines():
        if "@HOMEPAGE_URL@" in line and not home_url:
            skip_blank = True
            continue
        if skip_blank and not line.strip():
            skip_blank = False
            continue
        skip_blank = False
        lines.append(line)
    text = "\n".join(lines) + "\n"
    for key, value in (("@VERSION@", version), ("@MODULE@", module), ("@REMOTE@", remote),
                       ("@INDEX_URL@", index_url), ("@HOMEPAGE_URL@", home_url)):
        text = text.replace(key, value)
    return text


def package_info(version, home_url):
    """reaper-package-info.txt of the host's own package file; no URL line without a home page."""
    text = 'NAME "%s"\nVERSION "%s"\nAUTHOR "%s"\n' % (NAME, version, AUTHOR)
    return text + ('URL "%s"\n' % home_url if home_url else "")


def release_names(version):
    """The files of one release, relative to the dist folder, by kind."""
    names = {"host_package": "%s-%s.ReaperPkg" % (NAME, version)}
    for platform, (_, module, _, suffix) in PLATFORMS.items():
        names[platform] = "gigbolt-%s-%s" % (version, suffix)
        names[platform + "_module"] = "%s/%s" % (version, module)
    return names


def sha256_sums(dist):
    """SHA256SUMS of every file below `dist` but itself, by path, as sha256sum -c reads it."""
    lines = []
    for top, folders, files in os.walk(dist):
        folders.sort()
        for name in files:
            path = os.path.join(top, name)
            relative = os.path.relpath(path, dist).replace(os.sep, "/")
            if relative != SUMS:
                lines.append("%s  %s\n" % (hashlib.sha256(read(path)).hexdigest(), relative))
    return "".join(sorted(lines, key=lambda line: line[66:]))


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def read(path):
    with open(path, "rb") as source:
        return source.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--native-dir", required=True, help="the native tree, built")
    parser.add_argument("--windows-dir", required=True, help="the Windows tree, built")
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--epoch", type=int, required=True, help="time of every archive entry (seconds since 1970)")
    parser.add_argument("--base-url", required=True, help="the address the folder is uploaded to")
    args = parser.parse_args()

    trees = {"linux": read_cmake_cache(args.native_dir), "windows": read_cmake_cache(args.windows_dir)}
    settings = ("CMAKE_PROJECT_VERSION", "GIGBOLT_HOMEPAGE_URL", "GIGBOLT_DONATION_URL")
    if any(trees["linux"].get(key) != trees["windows"].get(key) for key in settings):
        raise SystemExit("the two trees were configured with different versions or addresses")
    version = trees["linux"]["CMAKE_PROJECT_VERSION"]
    if not VERSION_PATTERN.fullmatch(version):
        raise SystemExit("the project version %r is not MAJOR.MINOR.PATCH" % version)
    source = args.source_dir
    dist = args.dist
    try:
        base_url = checked_address(args.base_url, "base address", True)
        home_url = checked_address(trees["linux"].get("GIGBOLT_HOMEPAGE_URL", ""), "home page address", False)
        donation_url = checked_address(trees["linux"].get("GIGBOLT_DONATION_URL", ""), "donation address", False)
        about = readme_introduction(read(os.path.join(source, "README.md")).decode("utf-8"))
        with open(os.path.join(source, "CHANGELOG.md"), encoding="utf-8") as changelog:
            changes = changelog_entry(changelog.read(), version)
        index_path = os.path.join(dist, INDEX)
        earlier = repository_index.read_versions(index_path, NAME, PACKAGE) if os.path.exists(index_path) else []
    except ValueError as error:
        raise SystemExit(str(error)) from None

    license_text = read(os.path.join(source, "LICENSE"))
    notices = read(os.path.join(source, NOTICES))
    template = read(os.path.join(source, "docs", "user-readme.md")).decode("utf-8")
    index_url = base_url + "/" + INDEX
    names = release_names(version)
    trees_by_platform = {"windows": args.windows_dir, "linux": args.native_dir}
    modules = {}
    sources = []
    for platform, (manager_name, module, remote, _) in PLATFORMS.items():
        tree = trees_by_platform[platform]
        modules[platform] = read(os.path.join(tree, module))
        sources.append((manager_name, module, base_url + "/" + names[platform + "_module"]))
        folder = "gigbolt-%s/" % version
        readme = user_readme(template, version, platform, index_url, home_url).encode("utf-8")
        entries = [(folder + "UserPlugins/" + module, modules[platform], EXECUTABLE),
                   (folder + remote, read(os.path.join(tree, remote)), EXECUTABLE),
                   (folder + "README.md", readme, DATA),
                   (folder + "LICENSE", license_text, DATA),
                   (folder + NOTICES, notices, DATA)]
        os.makedirs(dist, exist_ok=True)
        archive = os.path.join(dist, names[platform])
        (write_zip if platform == "windows" else write_tar_gz)(archive, entries, args.epoch)
        write_bytes(os.path.join(dist, names[platform + "_module"]), modules[platform])

    host_entries = [("reaper-package-info.txt", package_info(version, home_url).encode("utf-8"), DATA)]
    for platform, folder in HOST_PACKAGE_FOLDERS.items():
        host_entries.append((folder + "/UserPlugins/" + PLATFORMS[platform][1], modules[platform], EXECUTABLE))
    host_entries += [(HOST_PACKAGE_TEXTS + "LICENSE", license_text, DATA), (HOST_PACKAGE_TEXTS + NOTICES, notices, DATA)]
    write_zip(os.path.join(dist, names["host_package"]), host_entries, args.epoch)

    stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(args.epoch))
    current = repository_index.Version(version, AUTHOR, stamp, changes, sources)
    paragraphs = about.split("\n\n")
    index = repository_index.index_text(NAME, PACKAGE, TITLE, repository_index.rtf_text(paragraphs),
                                        [("website", home_url), ("donation", donation_url)],
                                        repository_index.merged_versions(earlier, current))
    write_bytes(index_path, index.encode("utf-8"))
    for kept in earlier:
        for _, _, address in kept.sources:
            if kept.name != version and address.startswith(base_url + "/"):
                if not os.path.exists(os.path.join(dist, address[len(base_url) + 1:])):
                    print("note: %s of version %s is listed but not in %s" % (address, kept.name, dist), file=sys.stderr)
    write_bytes(os.path.join(dist, SUMS), sha256_sums(dist).encode("utf-8"))
    for name in [INDEX] + sorted(names.values()) + [SUMS]:
        print(os.path.join(dist, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
