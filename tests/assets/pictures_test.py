"""The committed pictures are of the formats the window's decoder is built for, read with an
independent reader (Python's imaging library) and checked again at the byte level: the logo a
1080 x 675 PNG, 8-bit RGBA, not interlaced, with an embedded colour profile; the portrait a 768 x 768
baseline JPEG with 3 components. In the Windows tree the module's generated source holds exactly
these files."""

import argparse
import os
import re
import struct
import sys
import unittest

ARGS = None


def import_imaging():
    """PIL comes from Debian's python3-pil, installed for Debian's own interpreter; a different
    interpreter first on the path runs this test again with that one."""
    try:
        import PIL  # noqa: F401
        return True
    except ImportError:
        pass
    debian = "/usr/bin/python3"
    if os.path.exists(debian) and os.path.realpath(sys.executable) != os.path.realpath(debian) \
            and not os.environ.get("GIGBOLT_PICTURES_TEST_REEXEC"):
        os.environ["GIGBOLT_PICTURES_TEST_REEXEC"] = "1"
        os.execv(debian, [debian] + sys.argv)
    return False


def png_chunks(data):
    """(type, body) of every chunk, in file order."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    chunks = []
    pos = 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind.decode("ascii"), data[pos + 8:pos + 8 + length]))
        pos += 12 + length
        if kind == b"IEND":
            break
    return chunks


def jpeg_frame(data):
    """(marker, height, width, components) of the JPEG's frame header."""
    assert data[:2] == b"\xff\xd8", "no JPEG start of image"
    pos = 2
    while pos + 4 <= len(data):
        assert data[pos] == 0xFF, "marker expected at %d" % pos
        marker = data[pos + 1]
        if marker == 0xFF:
            pos += 1
            continue
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            precision, height, width, components = struct.unpack(">BHHB", data[pos + 4:pos + 10])
            assert precision == 8
            return marker, height, width, components
        pos += 2 + length
    raise AssertionError("no frame header")


class Pictures(unittest.TestCase):
    def path(self, name):
        return os.path.join(ARGS.source_dir, "assets", name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_logo_is_an_8_bit_rgba_png_not_interlaced_with_a_colour_profile(self):
        from PIL import Image, ImageCms
        import io

        with Image.open(self.path("logo.png")) as im:
            self.assertEqual(im.format, "PNG")
            self.assertEqual(im.mode, "RGBA")
            self.assertEqual(im.size, (1080, 675))
            self.assertFalse(im.info.get("interlace"))
            profile = im.info.get("icc_profile")
            self.assertTrue(profile, "no embedded colour profile")
            description = ImageCms.getProfileDescription(ImageCms.ImageCmsProfile(io.BytesIO(profile)))
            self.assertIn("sRGB", description)
            # Lettering on black: the corners are opaque black.
            rgba = im.convert("RGBA")
            for corner in ((0, 0), (1079, 0), (0, 674), (1079, 674)):
                self.assertEqual(rgba.getpixel(corner), (0, 0, 0, 255), corner)

        chunks = png_chunks(self.read("logo.png"))
        kinds = [k for k, _ in chunks]
        self.assertEqual(kinds[0], "IHDR")
        width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
        self.assertEqual((width, height, depth, colour, interlace), (1080, 675, 8, 6, 0))
        self.assertIn("iCCP", kinds)
        self.assertLess(kinds.index("iCCP"), kinds.index("IDAT"))

    def test_portrait_is_a_baseline_jpeg_of_3_components(self):
        from PIL import Image

        with Image.open(self.path("portrait.jpg")) as im:
            self.assertEqual(im.format, "JPEG")
            self.assertEqual(im.mode, "RGB")
            self.assertEqual(im.size, (768, 768))
            self.assertEqual(len(im.layer), 3)
            self.assertNotIn("progressive", im.info)
            self.assertNotIn("progression", im.info)
            self.assertIn("jfif", im.info)

        marker, height, width, components = jpeg_frame(self.read("portrait.jpg"))
        self.assertEqual(marker, 0xC0, "not a baseline frame")
        self.assertEqual((width, height, components), (768, 768, 3))

    def test_the_windows_module_embeds_these_files(self):
        if ARGS.platform != "windows":
            self.skipTest("the pictures are embedded only in the Windows module")
        generated = os.path.join(ARGS.build_dir, "generated", "embedded_pictures.cpp")
        with open(generated, encoding="ascii") as f:
            source = f.read()
        for name, array in (("logo.png", "kEmbeddedLogoPng"), ("portrait.jpg", "kEmbeddedPortraitJpeg")):
            body = re.search(r"%s\[\] = \{(.*?)\};" % array, source, re.S).group(1)
            embedded = bytes(int(b, 16) for b in re.findall(r"0x([0-9a-f]{2})", body))
            self.assertEqual(embedded, self.read(name), name)
            size = int(re.search(r"%sSize = (\d+);" % array, source).group(1))
            self.assertEqual(size, len(embedded))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--platform", default="native")
    ARGS, rest = parser.parse_known_args()
    if not import_imaging():
        print("Python's imaging library (python3-pil) is missing", file=sys.stderr)
        return 77
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
