#!/usr/bin/env python3
"""Checks that no layer but src/app and src/module keeps a mutable global: state lives in the objects the
module owns and is given to the engines and front ends that use it.

Reads the object files of each layer's library in a built tree with the tree's own nm (the native
one, or mingw's for the Windows tree): every object defined in a writable section (.bss, .data,
thread-local storage; not .rodata, .rdata or .data.rel.ro) is a fault, namespace-scope or
function-local alike. What the compiler makes (guard variables, type information, vtables) and the
statics of library templates (std, Boost) are not ours and are passed over. An object the program
builds once at run time and never changes (`static const std::string page = ...;`) also lies in
.bss: for those the check reads the line that declares the object in its source file, and lets it
through when it is declared const (or constexpr) as a whole.

Usage: check_global_state.py --build-dir DIR [--source-dir DIR] [--nm NM] [--list]
Prints one line per fault (file: object (section)) and exits 1 when there is any; --list prints
every mutable global found, the permitted ones marked, and exits 0."""

import argparse
import os
import re
import subprocess
import sys

from check_layers import report

# The layers' libraries, each with the folder of its sources: src/app and src/module may keep state.
LIBRARIES = {
    "gigbolt_platform": "src/platform",
    "gigbolt_host": "src/host",
    "gigbolt_project": "src/project",
    "gigbolt_show": "src/show",
    "gigbolt_practise": "src/practise",
    "gigbolt_ui": "src/ui",
    "gigbolt_ui_win32": "src/ui/win32",
    "gigbolt_remote": "src/remote",
    "gigbolt_protocol": "src/remote",
}

# The mutable globals that stay, each with its reason: (source file, object) -> why.
PERMITTED = {
    ("src/host/host_api.cpp", "g_host"):
        "the host's function table: the binding of the host's functions, made once at load",
    ("src/host/host_api.cpp", "g_countInAvailable"):
        "part of the binding of the host's functions: whether the count-in's functions were found",
    ("src/platform/clock.cpp", "g_manual"):
        "stands for the operating system's clock, which is one per process; only tests set it",
    ("src/platform/browser.cpp", "g_record"):
        "stands for the operating system's browser, which is one per process; only tests set it",
}

WRITABLE_SECTIONS = (".bss", ".data", ".tbss", ".tdata", ".tls", "COMMON", "*COM*")
# Names the compiler makes, and the top namespaces of the libraries the layers use.
COMPILER_PREFIXES = ("guard variable for ", "typeinfo for ", "typeinfo name for ", "vtable for ",
                     "VTT for ", "construction vtable for ", "reference temporary ", "TLS init function ",
                     "TLS wrapper function ", "DW.ref.", "__", ".")
LIBRARY_NAMESPACES = ("std", "boost", "__gnu_cxx", "__cxxabiv1")
MEMBER_HEADER = re.compile(r"^Symbols from .*\[(?P<member>[^\]]+)\]:$")


def writable_section(section):
    if section.startswith(".data.rel.ro"):
        return False
    base = section.split("$", 1)[0]
    return any(base == name or base.startswith(name + ".") for name in WRITABLE_SECTIONS)


def split_scopes(name):
    """A demangled name's parts between the '::' that are not inside (), <> or []."""
    parts, depth, current, i = [], 0, "", 0
    while i < len(name):
        c = name[i]
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        if depth == 0 and name.startswith("::", i):
            parts.append(current)
            current = ""
            i += 2
            continue
        current += c
        i += 1
    parts.append(current)
    return parts


def ours(name):
    if name.startswith(COMPILER_PREFIXES):
        return False
    return split_scopes(name)[0] not in LIBRARY_NAMESPACES


def symbols(nm, library):
    """(member, demangled name, section) of every object the library defines in a writable section."""
    out = subprocess.run([nm, "-f", "sysv", "-C", "--defined-only", library], capture_output=True,
                         text=True, check=True).stdout
    member = None
    found = []
    for line in out.splitlines():
        header = MEMBER_HEADER.match(line.strip())
        if header:
            member = header.group("member")
            continue
        fields = line.rsplit("|", 6)
        if len(fields) != 7 or member is None:
            continue
        name, section = fields[0].strip(), fields[6].strip()
        if writable_section(section) and ours(name):
            found.append((member, name, section))
    return sorted(set(found))


def strip_templates(text):
    while True:
        stripped = re.sub(r"<[^<>]*>", "", text)
        if stripped == text:
            return text
        text = stripped


def declared_constant(prefix):
    """Whether the words before an object's name in its declaration make the object itself const."""
    words = strip_templates(prefix)
    if re.search(r"\bconstexpr\b", words):
        return True
    if "*" in words or "&" in words:
        return re.search(r"[*&]\s*const\s*$", words) is not None
    return re.search(r"\bconst\b", words) is not None


def declaration(source, name, local):
    """The words before `name` on the line that declares it in `source`; None when no line does. A
    function-local object is declared static; one at namespace scope at the start of its line (the
    code's style: a namespace's contents are not indented), which keeps a function's own locals of
    the same name out."""
    pattern = re.compile(r"^(?P<prefix>[^=;(){}]*?[\w>*&\s])(?:\w+::)*" + re.escape(name) + r"\s*(=|\{|\(|;|\[)")
    try:
        with open(source, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    for text in lines:
        match = pattern.match(text)
        if not match:
            continue
        prefix = match.group("prefix").strip()
        if not prefix or re.match(r"^(return|case|else|do)\b", prefix):
            continue
        if local and not re.search(r"\bstatic\b", prefix):
            continue
        if not local and text[:1].isspace():
            continue
        return prefix
    return None


def source_of(member, folder, roots):
    stem = re.sub(r"\.(o|obj)$", "", member)
    for root in roots:
        path = os.path.join(root, folder, stem) if folder else os.path.join(root, stem)
        if os.path.isfile(path):
            return path
    return None


def findings(build_dir, source_dir, nm):
    """(file, object, section, why it stays or None) of every mutable global of the layers."""
    found = []
    libraries = 0
    for library, folder in LIBRARIES.items():
        path = os.path.join(build_dir, "lib" + library + ".a")
        if not os.path.isfile(path):
            continue
        libraries += 1
        for member, name, section in symbols(nm, path):
            scopes = split_scopes(name)
            object_name = scopes[-1]
            local = any("(" in scope and scope != "(anonymous namespace)" for scope in scopes[:-1])
            source = source_of(member, folder, [source_dir]) or source_of(
                member, "", [os.path.join(build_dir, "generated")])
            shown = os.path.relpath(source, source_dir).replace(os.sep, "/") if source else folder + "/" + member
            if source:
                prefix = declaration(source, object_name, local)
                if prefix is not None and declared_constant(prefix):
                    continue
            found.append((shown, name, section, PERMITTED.get((shown, object_name))))
    if libraries == 0:
        raise SystemExit(f"check_global_state: no library of the layers in {build_dir}")
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", default=root)
    parser.add_argument("--nm", default="nm")
    parser.add_argument("--list", action="store_true", help="print every mutable global found and exit 0")
    args = parser.parse_args(argv)
    found = findings(args.build_dir, args.source_dir, args.nm)
    if args.list:
        for shown, name, section, why in found:
            print(f"{shown}: {name} ({section})" + (f": permitted, {why}" if why else ""))
        print(f"{len(found)} mutable global(s), {sum(1 for f in found if f[3])} of them permitted")
        return 0
    faults = [f"{shown}: {name} ({section})" for shown, name, section, why in found if why is None]
    return report(faults, "{} mutable global(s) outside src/app and src/module",
                  "global state: no mutable global outside src/app and src/module but the permitted ones")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
