"""Drawing helpers shared by every picture.

Shapes are drawn on a canvas SCALE times larger than the picture and reduced at the end, which
gives smooth anti-aliased edges with Pillow's plain (aliased) shape drawing. All coordinates given
to these helpers are in final picture pixels.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

SCALE = 4
FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
SANS = FONT_DIR + "DejaVuSans.ttf"
SANS_BOLD = FONT_DIR + "DejaVuSans-Bold.ttf"
SANS_CONDENSED_BOLD = FONT_DIR + "DejaVuSansCondensed-Bold.ttf"


def font(path, size):
    return ImageFont.truetype(path, max(1, round(size)))


class Canvas:
    """An RGBA picture of width x height drawn at SCALE times the size."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SCALE, height * SCALE), background)

    def s(self, v):
        return v * SCALE

    def box(self, x0, y0, x1, y1):
        return [round(x0 * SCALE), round(y0 * SCALE), round(x1 * SCALE) - 1, round(y1 * SCALE) - 1]

    def mask(self):
        return Image.new("L", self.image.size, 0)

    def rounded_mask(self, x0, y0, x1, y1, radius):
        m = self.mask()
        ImageDraw.Draw(m).rounded_rectangle(self.box(x0, y0, x1, y1), radius=round(radius * SCALE), fill=255)
        return m

    def ellipse_mask(self, x0, y0, x1, y1):
        m = self.mask()
        ImageDraw.Draw(m).ellipse(self.box(x0, y0, x1, y1), fill=255)
        return m

    def polygon_mask(self, points):
        m = self.mask()
        ImageDraw.Draw(m).polygon([(x * SCALE, y * SCALE) for x, y in points], fill=255)
        return m

    def line_mask(self, points, width, round_caps=True):
        m = self.mask()
        d = ImageDraw.Draw(m)
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        w = round(width * SCALE)
        d.line(pts, fill=255, width=w, joint="curve")
        if round_caps:
            for x, y in (pts[0], pts[-1]):
                r = w / 2
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return m

    def arc_mask(self, cx, cy, radius, width, start_deg, end_deg, round_caps=True):
        """A band of the given width along a circular arc; angles clockwise from +x (y points down)."""
        outer = arc_points(cx, cy, radius + width / 2, start_deg, end_deg, 128)
        inner = arc_points(cx, cy, radius - width / 2, start_deg, end_deg, 128)
        m = self.polygon_mask(outer + inner[::-1])
        if round_caps:
            d = ImageDraw.Draw(m)
            for x, y in arc_points(cx, cy, radius, start_deg, end_deg, 1):
                r = width / 2 * SCALE
                d.ellipse([x * SCALE - r, y * SCALE - r, x * SCALE + r, y * SCALE + r], fill=255)
        return m

    def paint(self, mask, fill):
        """Lays a colour (tuple) or a picture of the canvas size over the canvas, through mask."""
        if isinstance(fill, tuple):
            layer = Image.new("RGBA", self.image.size, fill if len(fill) == 4 else fill + (255,))
        else:
            layer = fill
        alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        layer = layer.copy()
        layer.putalpha(alpha)
        self.image.alpha_composite(layer)

    def stamp(self, picture, cx, cy):
        """Lays a SCALE-sized picture over the canvas with its centre at (cx, cy)."""
        x = round(cx * SCALE - picture.width / 2)
        y = round(cy * SCALE - picture.height / 2)
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        layer.paste(picture, (x, y))
        self.image.alpha_composite(layer)

    def vertical_gradient(self, top, bottom, y0=0, y1=None):
        """A canvas-sized picture going from top to bottom colour between rows y0 and y1."""
        y1 = self.height if y1 is None else y1
        h = self.image.height
        ramp = Image.new("L", (1, h))
        a, b = y0 * SCALE, y1 * SCALE
        ramp.putdata([round(255 * min(1, max(0, (y - a) / max(1, b - a)))) for y in range(h)])
        ramp = ramp.resize(self.image.size)
        rgb = ImageOps.colorize(ramp, top[:3], bottom[:3]).convert("RGBA")
        return rgb

    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def soften(mask, radius):
    """A blurred copy of a mask; radius in final pixels."""
    return mask.filter(ImageFilter.GaussianBlur(radius * SCALE))


def text_stamp(text, path, ink_height, fill, max_width=None, gap=0.06):
    """The text as a SCALE-sized picture cropped to its ink, ink_height tall (final pixels).

    Characters are laid out by their ink with a small gap so that wide labels such as "10" stay
    compact; a label wider than max_width is narrowed to fit.
    """
    probe = font(path, 400)
    parts = []
    for ch in text:
        m = probe.getmask(ch)
        glyph = Image.frombytes("L", m.size, bytes(m))
        parts.append(glyph.crop(glyph.getbbox()))
    tallest = max(p.height for p in parts)
    target = ink_height * SCALE
    k = target / tallest
    parts = [p.resize((max(1, round(p.width * k)), max(1, round(p.height * k))), Image.LANCZOS) for p in parts]
    space = round(gap * target)
    width = sum(p.width for p in parts) + space * (len(parts) - 1)
    alpha = Image.new("L", (width, round(target)), 0)
    x = 0
    for p in parts:
        alpha.paste(p, (x, round(target) - p.height))
        x += p.width + space
    if max_width is not None and width > max_width * SCALE:
        alpha = alpha.resize((round(max_width * SCALE), alpha.height), Image.LANCZOS)
    out = Image.new("RGBA", alpha.size, fill if len(fill) == 4 else fill + (255,))
    out.putalpha(ImageChops.multiply(out.getchannel("A"), alpha))
    return out


def noise(width, height, seed):
    """Uniform grey noise, the same for the same seed."""
    return Image.frombytes("L", (width, height), random.Random(seed).randbytes(width * height))


def regular_polygon(cx, cy, radius, sides, rotation=-90.0):
    return [
        (cx + radius * math.cos(math.radians(rotation + 360 * i / sides)),
         cy + radius * math.sin(math.radians(rotation + 360 * i / sides)))
        for i in range(sides)
    ]


def star_points(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + 180 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_points(cx, cy, radius, start_deg, end_deg, steps=64):
    return [
        (cx + radius * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
         cy + radius * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
        for i in range(steps + 1)
    ]


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))
