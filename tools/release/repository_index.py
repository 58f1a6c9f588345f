"""The package manager's repository index (index.xml): a named repository holding one extension
package with one entry per published version, newest first, each with its changelog and one download
per platform. A user adds the repository by the index's address; the manager installs a source into
UserPlugins/<file>."""

import collections
import re
import xml.etree.ElementTree as ElementTree

CATEGORY = "Extensions"
PACKAGE_TYPE = "extension"

# One published version: its sources are (platform, file name, absolute address).
Version = collections.namedtuple("Version", "name author time changelog sources")


def version_order(name):
    """Sorts version names as numbers where they are numbers: 1.10.0 after 1.9.0."""
    return tuple((1, int(part), "") if part.isdigit() else (0, 0, part) for part in re.split(r"[.\-]", name))


def read_versions(path, repository, package):
    """The versions an index written earlier lists for `package`. Raises ValueError when the file is
    not an index of `repository`, so that a damaged index is never silently replaced by one without
    the versions it held."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise ValueError("%s is no readable index: %s" % (path, error)) from None
    if root.tag != "index" or root.get("name") != repository:
        raise ValueError("%s is not the index of the repository %r" % (path, repository))
    versions = []
    for category in root.findall("category"):
        for entry in category.findall("reapack"):
            if entry.get("name") != package:
                continue
            for version in entry.findall("version"):
                sources = [(s.get("platform", ""), s.get("file", ""), (s.text or "").strip())
                           for s in version.findall("source")]
                versions.append(Version(version.get("name", ""), version.get("author", ""), version.get("time", ""),
                                        (version.findtext("changelog") or "").strip(), sources))
    return versions


def merged_versions(earlier, current):
    """`current` with every earlier version of another name, newest first."""
    kept = [v for v in earlier if v.name != current.name]
    return sorted(kept + [current], key=lambda v: version_order(v.name), reverse=True)


def rtf_text(paragraphs):
    """Plain paragraphs as the RTF document the manager shows as the package's description."""

    def escaped(text):
        out = []
        for char in " ".join(text.split()):
            code = ord(char)
            if char in "\\{}":
                out.append("\\" + char)
            elif code < 128:
                out.append(char)
            else:
                units = char.encode("utf-16-le")
                for i in range(0, len(units), 2):
                    unit = int.from_bytes(units[i:i + 2], "little")
                    out.append("\\u%d?" % (unit - 65536 if unit > 32767 else unit))
        return "".join(out)

    body = "\\par\n\\par\n".join(escaped(p) for p in paragraphs if p.strip())
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0\\fs20\n" + body + "\n}"


def _attribute(value):
    return (value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
            .replace("\n", "&#10;").replace("\r", "&#13;").replace("\t", "&#9;"))


def _text(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def _cdata(value):
    return "<![CDATA[" + value.replace("]]>", "]]]]><![CDATA[>") + "]]>"


def index_text(repository, package, title, description_rtf, links, versions):
    """The index. `links`: (rel, address) pairs for the package's metadata, those without an address
    left out; `versions` newest first."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<index version="1" name="%s">' % _attribute(repository),
             '  <category name="%s">' % _attribute(CATEGORY),
             '    <reapack name="%s" type="%s" desc="%s">' % (_attribute(package), PACKAGE_TYPE, _attribute(title)),
             '      <metadata>',
             '        <description>%s</description>' % _cdata(description_rtf)]
    for rel, address in links:
        if address:
            lines.append('        <link rel="%s">%s</link>' % (_attribute(rel), _text(address)))
    lines.append('      </metadata>')
    for version in versions:
        lines.append('      <version name="%s" author="%s" time="%s">'
                     % (_attribute(version.name), _attribute(version.author), _attribute(version.time)))
        lines.append('        <changelog>%s</changelog>' % _cdata(version.changelog))
        for platform, file_name, address in version.sources:
            lines.append('        <source platform="%s" file="%s">%s</source>'
                         % (_attribute(platform), _attribute(file_name), _text(address)))
        lines.append('      </version>')
    lines += ['    </reapack>', '  </category>', '</index>']
    return "\n".join(lines) + "\n"
