"""Zip and gzip'd tar archives that are the same bytes for the same entries: every entry has the given
time, owner root and its mode, the entries are written in the given order, and the gzip header has no
name and no time."""

import gzip
import io
import tarfile
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01, the earliest time a zip entry can hold
EXECUTABLE = 0o755
DATA = 0o644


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


def folders_of(names):
    """Every folder on the way to each name, parents first, in the order they are met."""
    folders = []
    for name in names:
        parts = name.split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            folder = "/".join(parts[:depth])
            if folder not in folders:
                folders.append(folder)
    return folders


def write_tar_gz(path, entries, epoch):
    """entries as for write_zip; each folder on the way gets an entry of its own before its files."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.USTAR_FORMAT) as archive:

        def add(info, data=None):
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            archive.addfile(info, io.BytesIO(data) if data is not None else None)

        for folder in folders_of(name for name, _, _ in entries):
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
