"""What a Linux binary asks of the system when it is loaded: the libraries it names and the symbol
versions it needs from each, read with readelf."""

import re
import subprocess


def needed_libraries(path):
    out = subprocess.run(["readelf", "-d", "-W", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def needed_versions(path):
    """{library: set of version names} from the binary's version needs."""
    out = subprocess.run(["readelf", "-V", "-W", path], check=True, capture_output=True, text=True).stdout
    needs = {}
    library = None
    in_needs = False
    for line in out.splitlines():
        if line.startswith("Version needs section"):
            in_needs = True
            continue
        if line.startswith("Version") and "section" in line:
            in_needs = False
        if not in_needs:
            continue
        match = re.search(r"File: (\S+)", line)
        if match:
            library = match.group(1)
            needs.setdefault(library, set())
            continue
        match = re.search(r"Name: (\S+)", line)
        if match and library is not None:
            needs[library].add(match.group(1))
    return needs


def version_number(name):
    """GLIBC_2.3.4 -> (2, 3, 4); None for a name without numbers."""
    match = re.search(r"_(\d+(?:\.\d+)*)$", name)
    return tuple(int(part) for part in match.group(1).split(".")) if match else None
