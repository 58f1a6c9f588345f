"""The version resource of a Windows binary, read straight from the file's resource section (what
Explorer shows under the file's properties): the fixed file and product versions and the strings."""

import struct

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class NotFound(Exception):
    pass


def _sections(image):
    """(virtual address, virtual size, raw offset, raw size) of each section, and the resource
    directory's address."""
    if image[:2] != b"MZ":
        raise NotFound("no MZ header")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise NotFound("no PE signature")
    count, = struct.unpack_from("<H", image, pe + 6)
    optional_size, = struct.unpack_from("<H", image, pe + 20)
    optional = pe + 24
    magic, = struct.unpack_from("<H", image, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    resource_rva, _ = struct.unpack_from("<II", image, directories + 2 * 8)
    table = optional + optional_size
    sections = []
    for i in range(count):
        vsize, vaddr, rsize, roffset = struct.unpack_from("<IIII", image, table + 40 * i + 8)
        sections.append((vaddr, max(vsize, rsize), roffset, rsize))
    return sections, resource_rva


def _offset(sections, rva):
    for vaddr, size, roffset, _ in sections:
        if vaddr <= rva < vaddr + size:
            return roffset + rva - vaddr
    raise NotFound("address %#x is in no section" % rva)


def _entries(image, base, directory):
    """(id or name offset, is subdirectory, offset) of one resource directory's entries."""
    named, ids = struct.unpack_from("<HH", image, base + directory + 12)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
        yield name, bool(target & 0x80000000), target & 0x7FFFFFFF


def _version_bytes(image):
    sections, resource_rva = _sections(image)
    if resource_rva == 0:
        raise NotFound("no resource section")
    base = _offset(sections, resource_rva)
    for kind, is_dir, target in _entries(image, base, 0):
        if kind != RT_VERSION or not is_dir:
            continue
        for _, name_is_dir, name_dir in _entries(image, base, target):
            if not name_is_dir:
                continue
            for _, leaf_is_dir, leaf in _entries(image, base, name_dir):
                if leaf_is_dir:
                    continue
                data_rva, size = struct.unpack_from("<II", image, base + leaf)
                start = _offset(sections, data_rva)
                return image[start:start + size]
    raise NotFound("no version resource")


def _align(position):
    return (position + 3) & ~3


def _block(data, position):
    """One block of the version resource: (key, value bytes, is text, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, position)
    end = position + length
    key_start = position + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_start = _align(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_start:value_start + value_size]
    children = []
    child = _align(value_start + value_size)
    while child + 6 <= end:
        child_length, = struct.unpack_from("<H", data, child)
        if child_length == 0:
            break
        children.append(_block(data, child))
        child = _align(child + child_length)
    return key, value, bool(is_text), children


def read_version(path):
    """{"file": (a, b, c, d), "product": (a, b, c, d), "strings": {name: text}} of the binary at
    `path`; NotFound when it has no version resource."""
    with open(path, "rb") as source:
        image = source.read()
    key, fixed, _, children = _block(_version_bytes(image), 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        raise NotFound("the version resource has no fixed part")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    if signature != FIXED_SIGNATURE:
        raise NotFound("the fixed part has the wrong signature")
    strings = {}
    for child_key, _, _, tables in children:
        if child_key != "StringFileInfo":
            continue
        for _, _, _, entries in tables:
            for name, value, _, _ in entries:
                strings[name] = value.decode("utf-16-le").rstrip("\0")
    split = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)  # noqa: E731
    return {"file": split(file_ms, file_ls), "product": split(product_ms, product_ls), "strings": strings}


def check_version(path, version):
    """A list of what is wrong with the version resource of `path` against `version` (x.y.z)."""
    try:
        found = read_version(path)
    except NotFound as error:
        return ["%s: %s" % (path, error)]
    numbers = tuple(int(part) for part in version.split(".")) + (0,)
    faults = []
    for what in ("file", "product"):
        if found[what] != numbers:
            faults.append("%s version %r, not %r" % (what, found[what], numbers))
    strings = found["strings"]
    expected = {"FileVersion": version, "ProductVersion": version, "ProductName": "Gigbolt"}
    for name, text in expected.items():
        if strings.get(name) != text:
            faults.append("%s is %r, not %r" % (name, strings.get(name), text))
    if not strings.get("FileDescription"):
        faults.append("no FileDescription")
    if strings.get("CompanyName", "") not in ("", "Gigbolt"):
        faults.append("CompanyName is %r" % strings.get("CompanyName"))
    return faults
