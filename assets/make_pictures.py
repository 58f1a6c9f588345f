#!/usr/bin/python3
"""Draws the two pictures the window shows and writes them next to this script.

  logo.png      1080 x 675, 8-bit RGBA, not interlaced, with an sRGB colour profile: the KESTRYL
                lettering on black, the version and the host versions it runs in.
  portrait.jpg  768 x 768, baseline JPEG, 3 components: an illustration of a guitarist on stage that
                goes with the About page's introduction.

Both are drawn at twice their size and scaled down, which smooths every edge. The build embeds the
committed files; run this script again only to change the pictures (Debian: python3-pil and
fonts-dejavu-core; Debian's own interpreter, where python3-pil installs).
"""

import hashlib
import os
import struct
import sys

from PIL import Image, ImageChops, ImageCms, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SCALE = 2

LOGO_SIZE = (1080, 675)
PORTRAIT_SIZE = (768, 768)
VERSION = "1.0"
HOSTS = "FOR REAPER 5, 6 AND 7"


def srgb_profile():
    """An sRGB ICC profile, the same bytes on every run: the header's creation time is fixed and the
    profile's MD5 identity computed again for it."""
    profile = bytearray(ImageCms.ImageCmsProfile(ImageCms.createProfile("sRGB")).tobytes())
    profile[24:36] = struct.pack(">6H", 2024, 1, 1, 0, 0, 0)
    if any(profile[84:100]):
        hashed = bytearray(profile)
        hashed[44:48] = bytes(4)  # profile flags
        hashed[64:68] = bytes(4)  # rendering intent
        hashed[84:100] = bytes(16)
        profile[84:100] = hashlib.md5(hashed).digest()
    return bytes(profile)


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size * SCALE)


def vertical_gradient(size, top, bottom):
    """An RGB image running from colour `top` at the first row to `bottom` at the last."""
    width, height = size
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize(size)


def radial_glow(size, centre, radius, colour, strength):
    """An RGB image black everywhere but a soft round glow of `colour` around `centre`."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    cx, cy = centre
    steps = 60
    for i in range(steps, 0, -1):
        r = radius * i / steps
        level = round(255 * strength * (1 - i / steps) ** 1.6)
        draw.ellipse((cx - r, cy - r * 0.62, cx + r, cy + r * 0.62), fill=level)
    mask = mask.filter(ImageFilter.GaussianBlur(radius / 10))
    glow = Image.new("RGB", size, colour)
    return Image.composite(glow, Image.new("RGB", size, (0, 0, 0)), mask)


def spaced_text_width(draw, text, face, spacing):
    widths = [draw.textlength(ch, font=face) for ch in text]
    return sum(widths) + spacing * (len(text) - 1), widths


def draw_spaced(draw, x, y, text, face, spacing, fill):
    _, widths = spaced_text_width(draw, text, face, spacing)
    for ch, w in zip(text, widths):
        draw.text((x, y), ch, font=face, fill=fill)
        x += w + spacing


def centred_spaced(draw, width, y, text, face, spacing, fill):
    total, _ = spaced_text_width(draw, text, face, spacing)
    draw_spaced(draw, (width - total) / 2, y, text, face, spacing, fill)


def wing(draw, cx, cy, span, direction, fill):
    """A swept kestrel wing of three feathers, pointing left (-1) or right (+1) from (cx, cy)."""
    for i, (reach, drop, thickness) in enumerate(((1.0, 0.10, 0.16), (0.82, 0.22, 0.13), (0.62, 0.33, 0.11))):
        tip_x = cx + direction * span * reach
        tip_y = cy - span * (0.34 - drop)
        root_y = cy + i * span * 0.07
        draw.polygon(
            [
                (cx, root_y),
                (tip_x, tip_y),
                (cx + direction * span * reach * 0.55, root_y + span * thickness),
            ],
            fill=fill,
        )


def make_logo():
    width, height = LOGO_SIZE[0] * SCALE, LOGO_SIZE[1] * SCALE
    picture = radial_glow((width, height), (width / 2, height * 0.46), width * 0.52, (120, 62, 12), 0.55)
    draw = ImageDraw.Draw(picture)

    # The lettering: white fading into amber towards its foot, with wide letter spacing.
    title_face = font("DejaVuSans-Bold.ttf", 168)
    spacing = 14 * SCALE
    total, _ = spaced_text_width(draw, "KESTRYL", title_face, spacing)
    top = int(height * 0.30)
    mask = Image.new("L", (width, height), 0)
    draw_spaced(ImageDraw.Draw(mask), (width - total) / 2, top, "KESTRYL", title_face, spacing, 255)
    letters_box = mask.getbbox()
    fill = vertical_gradient((width, height), (255, 255, 255), (255, 255, 255))
    if letters_box:
        _, letters_top, _, letters_bottom = letters_box
        ramp = vertical_gradient((width, letters_bottom - letters_top), (255, 252, 240), (246, 160, 40))
        fill.paste(ramp, (0, letters_top))
    picture.paste(fill, (0, 0), mask)

    # A kestrel's wings over the lettering, and a rule under it.
    mid = width / 2
    wings_y = (letters_box[1] if letters_box else top) - 60 * SCALE
    wing(draw, mid - 8 * SCALE, wings_y, 150 * SCALE, -1, (246, 160, 40))
    wing(draw, mid + 8 * SCALE, wings_y, 150 * SCALE, 1, (246, 160, 40))
    draw.ellipse((mid - 9 * SCALE, wings_y - 14 * SCALE, mid + 9 * SCALE, wings_y + 22 * SCALE), fill=(246, 160, 40))

    rule_y = (letters_box[3] if letters_box else top + 200 * SCALE) + 34 * SCALE
    draw.rectangle((mid - 300 * SCALE, rule_y, mid + 300 * SCALE, rule_y + 3 * SCALE), fill=(246, 160, 40))

    centred_spaced(draw, width, rule_y + 28 * SCALE, "LIVE SHOW CONTROL", font("DejaVuSans.ttf", 34), 8 * SCALE,
                   (230, 230, 230))
    centred_spaced(draw, width, rule_y + 84 * SCALE, "VERSION " + VERSION, font("DejaVuSans-Bold.ttf", 30),
                   6 * SCALE, (246, 160, 40))
    centred_spaced(draw, width, height - 70 * SCALE, HOSTS, font("DejaVuSans.ttf", 26), 6 * SCALE,
                   (160, 160, 160))

    logo = picture.resize(LOGO_SIZE, Image.LANCZOS).convert("RGBA")
    logo.save(os.path.join(HERE, "logo.png"), "PNG", icc_profile=srgb_profile(), optimize=True)


def make_portrait():
    size = PORTRAIT_SIZE[0] * SCALE
    s = size / 768  # drawing units: 768 per side

    picture = vertical_gradient((size, size), (28, 30, 74), (96, 34, 86))
    # A spotlight from above and its pool of light on the stage.
    light = Image.new("L", (size, size), 0)
    ld = ImageDraw.Draw(light)
    ld.polygon([(330 * s, 0), (438 * s, 0), (640 * s, 660 * s), (128 * s, 660 * s)], fill=70)
    ld.ellipse((110 * s, 620 * s, 660 * s, 700 * s), fill=120)
    light = light.filter(ImageFilter.GaussianBlur(26 * s))
    picture = Image.composite(Image.new("RGB", (size, size), (255, 214, 150)), picture, light)
    draw = ImageDraw.Draw(picture)

    # A halo behind the head.
    halo = Image.new("L", (size, size), 0)
    ImageDraw.Draw(halo).ellipse((262 * s, 96 * s, 506 * s, 340 * s), fill=110)
    halo = halo.filter(ImageFilter.GaussianBlur(30 * s))
    picture = Image.composite(Image.new("RGB", (size, size), (255, 236, 200)), picture, halo)
    draw = ImageDraw.Draw(picture)

    # The stage.
    draw.rectangle((0, 672 * s, size, size), fill=(18, 14, 26))
    draw.rectangle((0, 668 * s, size, 674 * s), fill=(150, 96, 60))

    dark = (14, 12, 20)
    # The player: head, neck, torso, legs.
    draw.ellipse((336 * s, 150 * s, 432 * s, 262 * s), fill=dark)
    draw.polygon([(366 * s, 250 * s), (402 * s, 250 * s), (408 * s, 290 * s), (360 * s, 290 * s)], fill=dark)
    draw.polygon(
        [(290 * s, 300 * s), (478 * s, 300 * s), (452 * s, 500 * s), (316 * s, 500 * s)], fill=dark
    )
    draw.ellipse((286 * s, 286 * s, 356 * s, 356 * s), fill=dark)
    draw.ellipse((412 * s, 286 * s, 482 * s, 356 * s), fill=dark)
    draw.polygon(
        [(318 * s, 490 * s), (384 * s, 490 * s), (352 * s, 672 * s), (300 * s, 672 * s)], fill=dark
    )
    draw.polygon(
        [(384 * s, 490 * s), (450 * s, 490 * s), (470 * s, 672 * s), (418 * s, 672 * s)], fill=dark
    )
    draw.polygon([(288 * s, 660 * s), (356 * s, 660 * s), (358 * s, 676 * s), (270 * s, 676 * s)], fill=dark)
    draw.polygon([(414 * s, 660 * s), (480 * s, 660 * s), (500 * s, 676 * s), (412 * s, 676 * s)], fill=dark)

    # The guitar across the body, neck up to the left; drawn on its own layer and turned.
    guitar = Image.new("L", (size, size), 0)
    gd = ImageDraw.Draw(guitar)
    gx, gy = 384 * s, 440 * s
    gd.ellipse((gx - 40 * s, gy - 92 * s, gx + 90 * s, gy + 20 * s), fill=255)  # upper bout
    gd.ellipse((gx - 20 * s, gy - 40 * s, gx + 150 * s, gy + 110 * s), fill=255)  # lower bout
    gd.rectangle((gx - 300 * s, gy - 26 * s, gx, gy - 8 * s), fill=255)  # neck
    gd.polygon(
        [(gx - 360 * s, gy - 36 * s), (gx - 296 * s, gy - 30 * s), (gx - 296 * s, gy - 4 * s),
         (gx - 360 * s, gy + 4 * s)],
        fill=255,
    )  # headstock
    guitar = guitar.rotate(-24, resample=Image.BICUBIC, center=(gx, gy))
    picture.paste(Image.new("RGB", (size, size), (8, 6, 12)), (0, 0), guitar)
    # Its sound hole and strings catch the light.
    draw = ImageDraw.Draw(picture)
    rim = Image.new("L", (size, size), 0)
    rd = ImageDraw.Draw(rim)
    rd.ellipse((gx + 28 * s, gy - 22 * s, gx + 72 * s, gy + 22 * s), outline=255, width=int(4 * s))
    for offset in (-20, -14, -8):
        rd.line((gx - 296 * s, gy + offset * s, gx + 50 * s, gy + offset * s), fill=150, width=max(1, int(1.2 * s)))
    rim = rim.rotate(-24, resample=Image.BICUBIC, center=(gx, gy))
    picture.paste(Image.new("RGB", (size, size), (236, 170, 90)), (0, 0), rim)
    draw = ImageDraw.Draw(picture)

    # Arms: one on the neck, one over the strings.
    draw.line((300 * s, 320 * s, 250 * s, 420 * s), fill=dark, width=int(40 * s))
    draw.line((250 * s, 420 * s, 210 * s, 345 * s), fill=dark, width=int(32 * s))
    draw.ellipse((190 * s, 325 * s, 228 * s, 363 * s), fill=dark)
    draw.line((466 * s, 320 * s, 492 * s, 420 * s), fill=dark, width=int(40 * s))
    draw.line((492 * s, 420 * s, 440 * s, 470 * s), fill=dark, width=int(32 * s))

    # The microphone on its stand in front.
    draw.line((596 * s, 240 * s, 596 * s, 672 * s), fill=dark, width=int(8 * s))
    draw.line((596 * s, 240 * s, 470 * s, 210 * s), fill=dark, width=int(7 * s))
    draw.ellipse((448 * s, 196 * s, 480 * s, 222 * s), fill=dark)
    draw.polygon([(560 * s, 676 * s), (632 * s, 676 * s), (596 * s, 650 * s)], fill=dark)

    # A few notes drifting up on the right.
    note = (255, 220, 160)
    for x, y, k in ((620, 120, 1.0), (680, 210, 0.8), (560, 80, 0.7)):
        r = 16 * k * s
        draw.ellipse((x * s - r * 1.3, y * s - r, x * s + r * 1.3, y * s + r), fill=note)
        draw.line((x * s + r * 1.2, y * s, x * s + r * 1.2, y * s - 70 * k * s), fill=note, width=int(5 * k * s))
        draw.line((x * s + r * 1.2, y * s - 70 * k * s, x * s + r * 3.2, y * s - 50 * k * s), fill=note,
                  width=int(5 * k * s))

    portrait = picture.resize(PORTRAIT_SIZE, Image.LANCZOS).convert("RGB")
    portrait.save(os.path.join(HERE, "portrait.jpg"), "JPEG", quality=90, progressive=False, optimize=True)


def main():
    make_logo()
    make_portrait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
