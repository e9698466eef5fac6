"""Collectibles: avatars, avatar frames, deck backs and the parts the emoticons are animated from."""

import math

from PIL import ImageChops, ImageDraw

import manifest
from canvas import SCALE, Canvas, arc_points, mix, regular_polygon, star_points

WHITE = (255, 255, 255)
INK = (46, 34, 30)


def shade(colour, t):
    return mix(colour, (0, 0, 0), t) if t >= 0 else mix(colour, WHITE, -t)


# --- avatars: a character on a rounded square; background, skin, hair, shirt and an accessory ----

AVATARS = {
    "Free_0": ((92, 150, 214), (240, 200, 164), (86, 52, 30), (60, 120, 200), "short"),
    "Free_1": ((226, 128, 98), (198, 140, 100), (30, 24, 22), (190, 70, 70), "long"),
    "Free_2": ((110, 186, 128), (250, 214, 180), (232, 190, 90), (70, 150, 90), "curly"),
    "Free_3": ((170, 140, 210), (150, 100, 70), (40, 30, 30), (120, 90, 180), "bald"),
    "Cash_0": ((40, 190, 200), (240, 200, 164), (200, 80, 40), (20, 130, 150), "cap"),
    "Cash_1": ((30, 160, 190), (198, 140, 100), (20, 20, 28), (230, 230, 240), "glasses"),
    "Cash_2": ((60, 210, 220), (250, 214, 180), (150, 90, 200), (40, 90, 160), "long"),
    "Coin_0": ((236, 170, 60), (240, 200, 164), (60, 40, 30), (170, 90, 30), "beard"),
    "Coin_1": ((222, 150, 30), (150, 100, 70), (240, 240, 240), (120, 60, 20), "glasses"),
    "Coin_2": ((246, 190, 80), (250, 214, 180), (190, 40, 60), (200, 120, 40), "curly"),
    "Earn_0": ((190, 40, 50), (240, 200, 164), (250, 220, 100), (120, 20, 40), "crown"),
    "Earn_1": ((140, 20, 40), (198, 140, 100), (20, 20, 28), (60, 20, 30), "mask"),
}


def avatar(background, skin, hair, shirt, style):
    c = Canvas(128, 128)
    back = c.rounded_mask(0, 0, 128, 128, 16)
    c.paint(back, c.vertical_gradient(shade(background, -0.25), shade(background, 0.2)))
    # a soft light behind the head
    c.paint(ImageChops.multiply(c.ellipse_mask(14, 6, 114, 106), back), (255, 255, 255, 40))
    c.paint(ImageChops.multiply(c.ellipse_mask(18, 88, 110, 168), back), shirt)
    c.paint(ImageChops.multiply(c.rounded_mask(54, 74, 74, 96, 6), back), shade(skin, 0.08))
    if style == "long":
        c.paint(c.rounded_mask(32, 28, 96, 100, 24), hair)
    c.paint(c.ellipse_mask(38, 26, 90, 84), skin)
    if style in ("short", "long", "cap", "glasses", "beard", "mask"):
        c.paint(c.arc_mask(64, 54, 24, 12, 190, 350, round_caps=True), hair)
    if style == "curly" or style == "crown":
        for k in range(7):
            x = 40 + k * 8
            c.paint(c.ellipse_mask(x - 8, 20 + (k % 2) * 4, x + 8, 38 + (k % 2) * 4), hair)
    if style == "cap":
        c.paint(c.rounded_mask(36, 22, 92, 44, 12), shade(shirt, -0.2))
        c.paint(c.rounded_mask(60, 38, 104, 46, 4), shade(shirt, 0.2))
    if style == "beard":
        c.paint(ImageChops.subtract(c.ellipse_mask(38, 44, 90, 90), c.ellipse_mask(44, 36, 84, 72)), hair)
    if style == "crown":
        gold, dark = (250, 210, 70), (170, 120, 20)
        pts = [(40, 30), (40, 10), (50, 20), (64, 6), (78, 20), (88, 10), (88, 30)]
        c.paint(c.polygon_mask(pts), dark)
        c.paint(c.polygon_mask([(42, 28), (42, 14), (50, 23), (64, 10), (78, 23), (86, 14), (86, 28)]), gold)
    # eyes, brows, mouth
    for x in (54, 74):
        c.paint(c.ellipse_mask(x - 4, 52, x + 4, 61), INK)
        c.paint(c.ellipse_mask(x - 1, 53, x + 2, 56), WHITE)
    c.paint(c.arc_mask(64, 64, 10, 3.5, 30, 150), shade(skin, 0.55))
    if style == "glasses":
        for x in (54, 74):
            c.paint(ImageChops.subtract(c.ellipse_mask(x - 10, 46, x + 10, 66), c.ellipse_mask(x - 7, 49, x + 7, 63)), (30, 30, 40))
        c.paint(c.line_mask([(62, 55), (66, 55)], 3), (30, 30, 40))
    if style == "mask":
        c.paint(c.rounded_mask(40, 46, 88, 64, 8), (20, 20, 24))
        for x in (54, 74):
            c.paint(c.ellipse_mask(x - 5, 51, x + 5, 59), WHITE)
            c.paint(c.ellipse_mask(x - 2, 53, x + 2, 57), INK)
    if style == "bald":
        c.paint(c.ellipse_mask(48, 30, 62, 38), (255, 255, 255, 70))
    return c.result()


# --- avatar frames: the default frame's shape in other metals, with gems on the corners -----------

FRAMES = {
    "Frame_1": ((226, 232, 240), (170, 178, 190), (110, 118, 130), None),  # silver
    "Frame_2": ((120, 230, 160), (40, 170, 90), (20, 100, 50), (200, 255, 220)),  # emerald
    "Frame_3": ((255, 140, 150), (210, 40, 60), (130, 20, 30), (255, 220, 220)),  # ruby
    "Frame_4": ((140, 190, 255), (40, 100, 220), (20, 50, 130), (220, 235, 255)),  # sapphire
    "Frame_5": ((220, 170, 255), (150, 70, 220), (80, 30, 130), (245, 225, 255)),  # amethyst
    "Frame_6": ((255, 190, 220), (236, 110, 170), (150, 50, 100), (255, 240, 250)),  # rose
    "Frame_7": ((240, 252, 255), (150, 220, 240), (60, 130, 170), (255, 255, 255)),  # diamond
}


def frame(light, mid, dark, gem):
    c = Canvas(144, 144)
    hole = c.rounded_mask(8, 8, 136, 136, 16)
    c.paint(ImageChops.subtract(c.rounded_mask(0, 0, 144, 144, 22), hole), dark)
    c.paint(ImageChops.subtract(c.rounded_mask(2, 2, 142, 142, 20), hole), c.vertical_gradient(light, mid))
    c.paint(ImageChops.subtract(c.rounded_mask(6, 6, 138, 138, 18), hole), dark)
    c.paint(ImageChops.subtract(c.rounded_mask(7, 7, 137, 137, 17), hole), c.vertical_gradient(mid, light))
    if gem:
        for cx, cy in ((12, 12), (132, 12), (12, 132), (132, 132)):
            c.paint(c.polygon_mask(regular_polygon(cx, cy, 10, 4, 0)), dark)
            c.paint(c.polygon_mask(regular_polygon(cx, cy, 7.5, 4, 0)), c.vertical_gradient(gem, mid, cy - 8, cy + 8))
        for cx, cy in ((72, 4), (72, 140), (4, 72), (140, 72)):
            c.paint(c.ellipse_mask(cx - 4, cy - 4, cx + 4, cy + 4), gem)
    return c.result()


# --- deck backs: a patterned field in the card's shape ---------------------------------------------

DECK_BACKS = {
    "Back_1": ((150, 28, 40), (210, 80, 90), "lattice"),
    "Back_2": ((24, 110, 64), (90, 180, 120), "stripes"),
    "Back_3": ((80, 40, 130), (160, 110, 210), "dots"),
    "Back_4": ((24, 24, 30), (210, 170, 60), "lattice"),
    "Back_5": ((20, 90, 140), (90, 190, 220), "waves"),
    "Back_6": ((110, 20, 60), (240, 200, 90), "sun"),
    "Back_7": ((170, 60, 10), (255, 190, 60), "flame"),
}


def deck_back(field_colour, line_colour, pattern):
    w, h = manifest.CARD_SIZE
    c = Canvas(w, h)
    c.paint(c.rounded_mask(0, 0, w, h, 12), (150, 152, 160))
    c.paint(c.rounded_mask(2, 2, w - 2, h - 2, 11), (252, 251, 247))
    field = c.rounded_mask(10, 10, w - 10, h - 10, 7)
    c.paint(field, c.vertical_gradient(shade(field_colour, -0.1), shade(field_colour, 0.25)))
    lines = c.mask()
    d = ImageDraw.Draw(lines)
    big_w, big_h = c.image.size
    step = 18 * SCALE
    if pattern == "lattice":
        for k in range(-big_h, big_w + big_h, step):
            d.line([(k, 0), (k + big_h, big_h)], fill=255, width=round(1.5 * SCALE))
            d.line([(k, 0), (k - big_h, big_h)], fill=255, width=round(1.5 * SCALE))
    elif pattern == "stripes":
        for k in range(-big_h, big_w + big_h, step):
            d.line([(k, 0), (k + big_h, big_h)], fill=255, width=round(5 * SCALE))
    elif pattern == "dots":
        for gy in range(0, big_h + step, step):
            for gx in range(0, big_w + step, step):
                x, y, r = gx + (step / 2) * ((gy // step) % 2), gy, 3.5 * SCALE
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    elif pattern == "waves":
        for gy in range(0, big_h + step, step):
            pts = [(x, gy + math.sin(x / (10 * SCALE)) * 5 * SCALE) for x in range(0, big_w + 8, 8)]
            d.line(pts, fill=255, width=round(2 * SCALE))
    elif pattern in ("sun", "flame"):
        cx, cy = big_w / 2, big_h / 2
        for k in range(36):
            a = math.radians(k * 10)
            d.line([(cx, cy), (cx + math.cos(a) * big_h, cy + math.sin(a) * big_h)], fill=255, width=round(2.5 * SCALE))
    c.paint(ImageChops.multiply(lines, field), with_alpha(line_colour, 200))
    cx, cy = w / 2, h / 2
    if pattern == "flame":
        flame = [(cx, cy - 52), (cx + 30, cy - 6), (cx + 24, cy + 34), (cx, cy + 46), (cx - 24, cy + 34), (cx - 30, cy - 6)]
        c.paint(c.polygon_mask(flame), (252, 251, 247))
        c.paint(c.polygon_mask([(x * 0.8 + cx * 0.2, y * 0.8 + cy * 0.2 + 6) for x, y in flame]), line_colour)
    else:
        c.paint(c.ellipse_mask(cx - 40, cy - 40, cx + 40, cy + 40), (252, 251, 247))
        c.paint(c.ellipse_mask(cx - 35, cy - 35, cx + 35, cy + 35), field_colour)
        c.paint(c.polygon_mask(star_points(cx, cy, 28, 11, 8 if pattern == "sun" else 5)), line_colour)
    c.paint(ImageChops.subtract(c.rounded_mask(14, 14, w - 14, h - 14, 5), c.rounded_mask(16, 16, w - 16, h - 16, 4)),
            (252, 251, 247, 220))
    return c.result()


def with_alpha(colour, alpha):
    return colour[:3] + (alpha,)


# --- emoticon parts: a face and the features the animations move ----------------------------------

FACE = (255, 206, 64)
FACE_DARK = (222, 150, 30)
RED = (230, 50, 60)


def face(colour=FACE, edge=FACE_DARK):
    c = Canvas(128, 128)
    c.paint(c.ellipse_mask(2, 2, 126, 126), edge)
    c.paint(c.ellipse_mask(5, 5, 123, 123), c.vertical_gradient(shade(colour, -0.3), colour, 5, 123))
    c.paint(c.ellipse_mask(26, 12, 70, 40), (255, 255, 255, 70))
    return c.result()


def eye():
    c = Canvas(32, 32)
    c.paint(c.ellipse_mask(6, 2, 26, 30), INK)
    c.paint(c.ellipse_mask(10, 6, 17, 13), WHITE)
    return c.result()


def eye_closed():
    c = Canvas(32, 32)
    c.paint(c.arc_mask(16, 22, 10, 4.5, 200, 340), INK)
    return c.result()


def mouth(kind):
    c = Canvas(64, 40)
    if kind == "smile":
        c.paint(c.arc_mask(32, 4, 24, 6, 25, 155), INK)
    elif kind == "open":
        c.paint(c.polygon_mask(arc_points(32, 6, 26, 0, 180, 48)), INK)
        c.paint(c.polygon_mask(arc_points(32, 22, 14, 20, 160, 24)), RED)
    elif kind == "frown":
        c.paint(c.arc_mask(32, 40, 22, 6, 205, 335), INK)
    elif kind == "o":
        c.paint(c.ellipse_mask(20, 4, 44, 36), INK)
        c.paint(c.ellipse_mask(25, 18, 39, 32), RED)
    return c.result()


def brow():
    c = Canvas(40, 16)
    c.paint(c.line_mask([(5, 11), (35, 5)], 6), INK)
    return c.result()


def tear():
    c = Canvas(24, 32)
    c.paint(c.polygon_mask([(12, 1)] + arc_points(12, 21, 9, -20, 200, 32)), (40, 140, 240))
    c.paint(c.ellipse_mask(7, 16, 12, 22), (200, 235, 255))
    return c.result()


def heart(colour=RED):
    c = Canvas(48, 48)
    c.paint(c.ellipse_mask(3, 6, 26, 28), colour)
    c.paint(c.ellipse_mask(22, 6, 45, 28), colour)
    c.paint(c.polygon_mask([(5, 21), (43, 21), (24, 44)]), colour)
    c.paint(c.ellipse_mask(10, 11, 18, 18), (255, 255, 255, 120))
    return c.result()


def sunglasses():
    c = Canvas(112, 40)
    for x0 in (6, 62):
        c.paint(c.rounded_mask(x0, 6, x0 + 44, 34, 12), (20, 20, 28))
        c.paint(c.rounded_mask(x0 + 6, 10, x0 + 20, 16, 3), (255, 255, 255, 90))
    c.paint(c.line_mask([(48, 14), (64, 14)], 5), (20, 20, 28))
    return c.result()


def thumb():
    c = Canvas(64, 64)
    skin, edge = (255, 206, 64), (200, 140, 30)
    c.paint(c.rounded_mask(8, 26, 48, 60, 8), edge)
    c.paint(c.rounded_mask(10, 28, 46, 58, 7), skin)
    c.paint(c.rounded_mask(18, 4, 34, 34, 8), edge)
    c.paint(c.rounded_mask(20, 6, 32, 34, 6), skin)
    c.paint(c.rounded_mask(46, 28, 58, 60, 4), (60, 110, 200))
    for y in (36, 44, 52):
        c.paint(c.line_mask([(14, y), (42, y)], 2), edge)
    return c.result()


def crown():
    c = Canvas(96, 64)
    gold, dark = (255, 214, 70), (180, 120, 20)
    pts = [(6, 58), (6, 14), (28, 34), (48, 6), (68, 34), (90, 14), (90, 58)]
    c.paint(c.polygon_mask(pts), dark)
    c.paint(c.polygon_mask([(10, 55), (10, 22), (28, 39), (48, 13), (68, 39), (86, 22), (86, 55)]),
            c.vertical_gradient((255, 240, 150), gold, 10, 56))
    for x, col in ((28, RED), (48, (60, 160, 240)), (68, (60, 200, 110))):
        c.paint(c.ellipse_mask(x - 5, 44, x + 5, 54), col)
    return c.result()


def big_star():
    c = Canvas(96, 96)
    outer = star_points(48, 52, 44, 19)
    c.paint(c.polygon_mask(outer), (150, 40, 200))
    c.paint(c.polygon_mask(star_points(48, 52, 40, 17)), c.vertical_gradient((240, 180, 255), (190, 60, 240), 10, 90))
    c.paint(c.polygon_mask(star_points(48, 50, 20, 8)), (255, 255, 255, 130))
    return c.result()


def confetti(colour):
    c = Canvas(20, 20)
    c.paint(c.rounded_mask(3, 6, 17, 14, 2), colour)
    return c.result()


def blush():
    c = Canvas(32, 20)
    c.paint(c.ellipse_mask(2, 2, 30, 18), (240, 90, 90, 120))
    return c.result()


def steam():
    c = Canvas(40, 40)
    c.paint(c.ellipse_mask(4, 10, 26, 32), (255, 255, 255, 200))
    c.paint(c.ellipse_mask(16, 4, 36, 24), (255, 255, 255, 200))
    return c.result()


def pictures():
    """Every collectible picture by its path under assets/."""
    out = {f"Avatars/{name}": avatar(*look) for name, look in AVATARS.items()}
    out.update({f"Frames/{name}": frame(*look) for name, look in FRAMES.items()})
    out.update({f"DeckBacks/{name}": deck_back(*look) for name, look in DECK_BACKS.items()})
    parts = {
        "Face": face(), "FaceAngry": face((240, 110, 60), (190, 60, 30)),
        "Eye": eye(), "EyeClosed": eye_closed(),
        "MouthSmile": mouth("smile"), "MouthOpen": mouth("open"), "MouthFrown": mouth("frown"), "MouthO": mouth("o"),
        "Brow": brow(), "Tear": tear(), "Heart": heart(), "Sunglasses": sunglasses(), "Thumb": thumb(),
        "Crown": crown(), "Star": big_star(), "Blush": blush(), "Steam": steam(),
        "ConfettiRed": confetti(RED), "ConfettiBlue": confetti((60, 140, 240)), "ConfettiGreen": confetti((60, 200, 110)),
    }
    out.update({f"Emoticons/Parts/{name}": picture for name, picture in parts.items()})
    return out
