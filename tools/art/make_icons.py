#!/usr/bin/env python3
"""Draws the application icon from the committed card pictures.

Run after make_art.py: python3 tools/art/make_icons.py
Writes assets/UI/AppIcon.png (the window's icon) and packaging/icons/quorrel-<size>.png, the sizes
a desktop's icon theme looks for. Deterministic, like the rest of the art.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFilter

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
MASTER = 1024
FELT_LIGHT, FELT_DARK = (46, 150, 82), (18, 84, 44)
GOLD = (236, 178, 48)


def tile():
    """A rounded felt square with a gold rim, drawn at the master size."""
    picture = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    gradient = Image.new("RGBA", (MASTER, MASTER))
    draw = ImageDraw.Draw(gradient)
    for y in range(MASTER):
        t = y / (MASTER - 1)
        draw.line([(0, y), (MASTER, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(FELT_LIGHT, FELT_DARK)))
    mask = Image.new("L", (MASTER, MASTER), 0)
    ImageDraw.Draw(mask).rounded_rectangle([40, 40, MASTER - 40, MASTER - 40], radius=200, fill=255)
    rim = Image.new("L", (MASTER, MASTER), 0)
    ImageDraw.Draw(rim).rounded_rectangle([40, 40, MASTER - 40, MASTER - 40], radius=200, outline=255, width=28)
    picture.paste(gradient, (0, 0), mask)
    picture.paste(Image.new("RGBA", (MASTER, MASTER), GOLD + (255,)), (0, 0), rim)
    return picture


def card(name, height, angle):
    face = Image.open(os.path.join(REPO, "assets/Cards", name + ".png")).convert("RGBA")
    width = round(face.width * height / face.height)
    return face.resize((width, height), Image.LANCZOS).rotate(angle, resample=Image.BICUBIC, expand=True)


def icon():
    picture = tile()
    for name, angle, dx in (("Back", 16, -170), ("KH", 0, 0), ("AS", -16, 170)):
        turned = card(name, 600, angle)
        shadow = Image.new("RGBA", turned.size, (0, 0, 0, 0))
        shadow.putalpha(turned.getchannel("A").point(lambda a: a * 0.45))
        shadow = shadow.filter(ImageFilter.GaussianBlur(14))
        x = (MASTER - turned.width) // 2 + dx
        y = (MASTER - turned.height) // 2 + 30
        picture.alpha_composite(shadow, (x + 10, y + 18))
        picture.alpha_composite(turned, (x, y))
    return picture


def main():
    master = icon()
    os.makedirs(os.path.join(REPO, "packaging/icons"), exist_ok=True)
    for size in SIZES:
        master.resize((size, size), Image.LANCZOS).save(os.path.join(REPO, f"packaging/icons/quorrel-{size}.png"), optimize=True)
    master.resize((256, 256), Image.LANCZOS).save(os.path.join(REPO, "assets/UI/AppIcon.png"), optimize=True)
    print(f"wrote {len(SIZES) + 1} icons")


if __name__ == "__main__":
    sys.exit(main())
