"""The package manager's repository index as its format is published: the elements, where each may
stand, their attributes and the values those take. check_index(text) lists every departure."""

import re
import xml.etree.ElementTree as ElementTree

PACKAGE_TYPES = {"script", "extension", "effect", "data", "theme", "langpack", "webinterface", "projecttpl",
                 "tracktpl", "midinotenames", "autoitem"}
PLATFORMS = {"all", "windows", "win32", "win64", "darwin", "darwin32", "darwin64", "darwin-arm64", "linux",
             "linux32", "linux64", "linux-armv7l", "linux-aarch64"}
LINK_RELS = {"website", "donation", "screenshot"}
VERSION_NAME = re.compile(r"^\d+(\.\d+)*$")
TIME = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
ADDRESS = re.compile(r"^https?://[^\s\"'<>\\]+$")

# Element: (required attributes, optional attributes, children it may have, whether it holds text).
SCHEMA = {
    "index": ({"version", "name"}, {"commit"}, {"category", "metadata"}, False),
    "category": ({"name"}, set(), {"reapack"}, False),
    "reapack": ({"name", "type"}, {"desc"}, {"metadata", "version"}, False),
    "metadata": (set(), set(), {"description", "link"}, False),
    "description": (set(), set(), set(), True),
    "link": ({"rel"}, {"href"}, set(), True),
    "version": ({"name"}, {"author", "time"}, {"changelog", "source"}, False),
    "changelog": (set(), set(), set(), True),
    "source": (set(), {"platform", "file", "type", "main", "hash"}, set(), True),
}


def _structure(element, problems, path):
    where = path + "/" + element.tag
    if element.tag not in SCHEMA:
        problems.append("%s: no such element" % where)
        return
    required, optional, children, text = SCHEMA[element.tag]
    attributes = set(element.attrib)
    for name in sorted(required - attributes):
        problems.append("%s: attribute %s missing" % (where, name))
    for name in sorted(attributes - required - optional):
        problems.append("%s: no attribute %s here" % (where, name))
    if not text and (element.text or "").strip():
        problems.append("%s: text where none belongs" % where)
    for child in element:
        if child.tag not in children:
            problems.append("%s: %s cannot stand here" % (where, child.tag))
        _structure(child, problems, where)


def _values(root, problems):
    if root.get("version") != "1":
        problems.append("index: version is %r, not 1" % root.get("version"))
    if not (root.get("name") or "").strip():
        problems.append("index: the repository has no name")
    for category in root.iter("category"):
        if not category.get("name", "").strip():
            problems.append("category without a name")
        for package in category.iter("reapack"):
            name = package.get("name", "")
            if package.get("type") not in PACKAGE_TYPES:
                problems.append("%s: unknown type %r" % (name, package.get("type")))
            if package.get("type") == "extension" and not name.endswith(".ext"):
                problems.append("%s: an extension's package name ends in .ext" % name)
            for link in package.iter("link"):
                if link.get("rel") not in LINK_RELS or not ADDRESS.match((link.text or link.get("href") or "").strip()):
                    problems.append("%s: link %r to %r" % (name, link.get("rel"), link.text))
            versions = package.findall("version")
            if not versions:
                problems.append("%s: no version" % name)
            names = [v.get("name", "") for v in versions]
            if len(set(names)) != len(names):
                problems.append("%s: a version listed twice" % name)
            for version in versions:
                _version(name, version, package.get("type"), problems)


def _version(package, version, package_type, problems):
    label = "%s %s" % (package, version.get("name"))
    if not VERSION_NAME.match(version.get("name", "")):
        problems.append("%s: the version name is not numbers and dots" % label)
    if "time" in version.attrib and not TIME.match(version.get("time")):
        problems.append("%s: time %r is not ISO 8601 UTC" % (label, version.get("time")))
    sources = version.findall("source")
    if not sources:
        problems.append("%s: no source" % label)
    platforms = [s.get("platform", "all") for s in sources]
    for source, platform in zip(sources, platforms):
        if platform not in PLATFORMS:
            problems.append("%s: unknown platform %r" % (label, platform))
        if not ADDRESS.match((source.text or "").strip()):
            problems.append("%s: source address %r is not absolute" % (label, source.text))
        file_name = source.get("file", "")
        if package_type == "extension" and (not file_name or "/" in file_name or "\\" in file_name):
            problems.append("%s: an extension's source names its file in UserPlugins: %r" % (label, file_name))
    if package_type == "extension" and len(set(platforms)) != len(platforms):
        problems.append("%s: two sources for one platform" % label)


def check_index(text):
    """Every way `text` departs from the index format; empty when it is a valid index."""
    if not text.startswith('<?xml version="1.0" encoding="utf-8"?>\n'):
        return ["the declaration is not the XML 1.0 one with utf-8"]
    try:
        root = ElementTree.fromstring(text.encode("utf-8"))
    except ElementTree.ParseError as error:
        return ["not well-formed: %s" % error]
    if root.tag != "index":
        return ["the root is %r, not index" % root.tag]
    problems = []
    _structure(root, problems, "")
    _values(root, problems)
    return problems
