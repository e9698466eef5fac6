"""Card faces, the card back and the deck's glow."""

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import manifest

from canvas import SANS_BOLD, SCALE, Canvas, arc_points, mix, regular_polygon, star_points, text_stamp

WIDTH, HEIGHT = manifest.CARD_SIZE
RADIUS = 12
BORDER = 2

PAPER = (252, 251, 247)
EDGE = (150, 152, 160)
BLACK_INK = (30, 32, 40)
RED_INK = (200, 28, 44)
GOLD = (222, 172, 52)
GOLD_DARK = (168, 120, 30)
SKIN = (238, 198, 160)
CREAM = (247, 239, 216)

SUITS = {  # code letter: glyph, ink, robe colour for the court cards
    "S": ("\u2660", BLACK_INK, (44, 58, 92)),
    "C": ("\u2663", BLACK_INK, (36, 92, 68)),
    "D": ("\u2666", RED_INK, (196, 40, 52)),
    "H": ("\u2665", RED_INK, (160, 30, 70)),
}

# Pip centres as fractions of the card's width and height; the lower half is drawn upside down.
LEFT, MIDDLE, RIGHT = 0.335, 0.5, 0.665
TOP, BOTTOM = 0.2, 0.8
Q1, Q3 = TOP + (BOTTOM - TOP) / 3, TOP + 2 * (BOTTOM - TOP) / 3
PIPS = {
    "2": [(MIDDLE, TOP), (MIDDLE, BOTTOM)],
    "3": [(MIDDLE, TOP), (MIDDLE, 0.5), (MIDDLE, BOTTOM)],
    "4": [(LEFT, TOP), (RIGHT, TOP), (LEFT, BOTTOM), (RIGHT, BOTTOM)],
    "5": [(LEFT, TOP), (RIGHT, TOP), (MIDDLE, 0.5), (LEFT, BOTTOM), (RIGHT, BOTTOM)],
    "6": [(x, y) for y in (TOP, 0.5, BOTTOM) for x in (LEFT, RIGHT)],
    "7": [(x, y) for y in (TOP, 0.5, BOTTOM) for x in (LEFT, RIGHT)] + [(MIDDLE, (TOP + 0.5) / 2)],
    "8": [(x, y) for y in (TOP, 0.5, BOTTOM) for x in (LEFT, RIGHT)]
         + [(MIDDLE, (TOP + 0.5) / 2), (MIDDLE, (BOTTOM + 0.5) / 2)],
    "9": [(x, y) for y in (TOP, Q1, Q3, BOTTOM) for x in (LEFT, RIGHT)] + [(MIDDLE, 0.5)],
    "10": [(x, y) for y in (TOP, Q1, Q3, BOTTOM) for x in (LEFT, RIGHT)]
          + [(MIDDLE, (TOP + Q1) / 2), (MIDDLE, (Q3 + BOTTOM) / 2)],
}
PIP_HEIGHT = 36
ACE_HEIGHT = 92

INDEX_X = 24
RANK_TOP, RANK_HEIGHT, RANK_MAX_WIDTH = 11, 36, 34
SUIT_GAP, SUIT_HEIGHT = 6, 28


def blank_card(fill=PAPER):
    """A card-shaped canvas: rounded paper with a thin border."""
    c = Canvas(WIDTH, HEIGHT)
    outer = c.rounded_mask(0, 0, WIDTH, HEIGHT, RADIUS)
    c.paint(outer, EDGE)
    inner = c.rounded_mask(BORDER, BORDER, WIDTH - BORDER, HEIGHT - BORDER, RADIUS - BORDER)
    c.paint(inner, fill)
    return c


def corner_index(rank, glyph, ink):
    """The rank above the suit, as a SCALE-sized picture whose top-left sits at the card corner."""
    layer = Canvas(WIDTH // 2, HEIGHT // 2)
    r = text_stamp(rank, SANS_BOLD, RANK_HEIGHT, ink, max_width=RANK_MAX_WIDTH)
    layer.stamp(r, INDEX_X, RANK_TOP + RANK_HEIGHT / 2)
    s = text_stamp(glyph, SANS_BOLD, SUIT_HEIGHT, ink)
    layer.stamp(s, INDEX_X, RANK_TOP + RANK_HEIGHT + SUIT_GAP + SUIT_HEIGHT / 2)
    return layer.image


def add_corner_indexes(card, rank, glyph, ink):
    index = corner_index(rank, glyph, ink)
    card.image.alpha_composite(index, (0, 0))
    turned = index.rotate(180)
    card.image.alpha_composite(turned, (card.image.width - turned.width, card.image.height - turned.height))


def add_pips(card, rank, glyph, ink):
    pip = text_stamp(glyph, SANS_BOLD, PIP_HEIGHT, ink)
    turned = pip.rotate(180)
    for fx, fy in PIPS[rank]:
        card.stamp(turned if fy > 0.5 else pip, fx * WIDTH, fy * HEIGHT)


def add_ace(card, glyph, ink):
    card.stamp(text_stamp(glyph, SANS_BOLD, ACE_HEIGHT, ink), WIDTH / 2, HEIGHT / 2)


def crown(c, clip, cx, base_y, width, height, gem):
    """A king's crown: a band with three points, each tipped with a ball."""
    x0, x1 = cx - width / 2, cx + width / 2
    top = base_y - height
    points = [(x0, base_y), (x0, top + height * 0.25), (x0 + width * 0.25, top + height * 0.55),
              (cx, top), (x1 - width * 0.25, top + height * 0.55), (x1, top + height * 0.25), (x1, base_y)]
    m = c.polygon_mask(points)
    c.paint(_clip(m, clip), GOLD)
    c.paint(_clip(c.rounded_mask(x0, base_y - height * 0.26, x1, base_y, 2), clip), GOLD_DARK)
    for px, py in ((x0, top + height * 0.25), (cx, top), (x1, top + height * 0.25)):
        c.paint(_clip(c.ellipse_mask(px - 4, py - 4, px + 4, py + 4), clip), GOLD)
    c.paint(_clip(c.ellipse_mask(cx - 4, base_y - height * 0.13 - 4, cx + 4, base_y - height * 0.13 + 4), clip), gem)


def tiara(c, clip, cx, base_y, width, gem):
    """A queen's tiara: a low arched band with a raised centre."""
    m = c.polygon_mask(arc_points(cx, base_y + width * 0.35, width * 0.55, 205, 335) + [(cx + width / 2, base_y)]
                       + [(cx - width / 2, base_y)])
    c.paint(_clip(m, clip), GOLD)
    c.paint(_clip(c.polygon_mask([(cx - 9, base_y - 8), (cx, base_y - 24), (cx + 9, base_y - 8)]), clip), GOLD)
    c.paint(_clip(c.ellipse_mask(cx - 4.5, base_y - 16, cx + 4.5, base_y - 7), clip), gem)
    for dx in (-14, 14):
        c.paint(_clip(c.ellipse_mask(cx + dx - 3, base_y - 7, cx + dx + 3, base_y - 1), clip), gem)


def cap(c, clip, cx, base_y, robe):
    """A jack's cap: a flat beret with a gold band and a feather."""
    feather = c.polygon_mask([(cx + 8, base_y - 14), (cx + 30, base_y - 40), (cx + 36, base_y - 36),
                              (cx + 16, base_y - 10)])
    c.paint(_clip(feather, clip), GOLD)
    c.paint(_clip(c.ellipse_mask(cx - 27, base_y - 22, cx + 25, base_y + 2), clip), robe)
    c.paint(_clip(c.rounded_mask(cx - 23, base_y - 5, cx + 23, base_y + 1, 3), clip), GOLD)


def _clip(mask, clip):
    return ImageChops.multiply(mask, clip)


def court_frame(card, glyph, ink, robe):
    """The court picture's frame with small suits in its top corners; returns its inside."""
    x0, y0, x1, y1 = 46, 32, WIDTH - 46, HEIGHT - 32
    frame = card.rounded_mask(x0, y0, x1, y1, 8)
    card.paint(frame, ink)
    inside = card.rounded_mask(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 6)
    card.paint(inside, CREAM)
    window = card.rounded_mask(x0 + 5, y0 + 5, x1 - 5, y1 - 5, 4)
    card.paint(window, mix(CREAM, robe, 0.12))
    corner = text_stamp(glyph, SANS_BOLD, 12, ink)
    for fx in (x0 + 14, x1 - 14):
        card.stamp(corner, fx, y0 + 15)
    return window


def add_court(card, rank, glyph, ink, robe):
    """A framed flat-design figure: head and shoulders, with the rank's headwear."""
    window = court_frame(card, glyph, ink, robe)
    cx = WIDTH / 2
    head_cy, head_r = 126, 21
    hair = {"K": (236, 236, 230), "Q": (112, 66, 40), "J": (150, 96, 52)}[rank]

    if rank == "Q":  # long hair behind the head and over the shoulders
        card.paint(_clip(card.rounded_mask(cx - 27, head_cy - 22, cx + 27, head_cy + 48, 24), window), hair)
    # robe, its trim and the suit on the chest
    card.paint(_clip(card.rounded_mask(cx - 44, 170, cx + 44, 290, 32), window), GOLD)
    card.paint(_clip(card.rounded_mask(cx - 41, 173, cx + 41, 290, 29), window), robe)
    card.paint(_clip(card.polygon_mask([(cx - 15, 171), (cx + 15, 171), (cx, 196)]), window), CREAM)
    card.paint(card.rounded_mask(cx - 8, 146, cx + 8, 176, 4), SKIN)
    card.paint(card.polygon_mask([(cx - 8, 171), (cx + 8, 171), (cx, 184)]), SKIN)
    emblem = text_stamp(glyph, SANS_BOLD, 24, GOLD)
    card.stamp(emblem, cx, 220)
    # head
    card.paint(card.ellipse_mask(cx - head_r, head_cy - head_r - 2, cx + head_r, head_cy + head_r + 2), SKIN)
    if rank == "K":  # beard and moustache
        beard = card.polygon_mask(arc_points(cx, head_cy + 2, head_r + 1, 0, 180) + [(cx, head_cy + 38)])
        card.paint(beard, hair)
        card.paint(card.ellipse_mask(cx - 10, head_cy + 6, cx + 10, head_cy + 12), mix(hair, (0, 0, 0), 0.12))
        card.paint(card.ellipse_mask(cx - 9, head_cy - 23, cx + 9, head_cy - 13), hair)
    elif rank == "Q":  # fringe
        card.paint(card.polygon_mask(arc_points(cx, head_cy - 2, head_r + 1, 180, 360) + [(cx + 8, head_cy - 10), (cx - 14, head_cy - 6)]), hair)
    else:  # short hair
        card.paint(card.polygon_mask(arc_points(cx, head_cy - 1, head_r + 1, 170, 370) + [(cx + 14, head_cy - 12), (cx - 16, head_cy - 10)]), hair)
    eye_y = head_cy + (-1 if rank == "K" else 2)
    for dx in (-8, 8):
        card.paint(card.ellipse_mask(cx + dx - 2.2, eye_y - 2.6, cx + dx + 2.2, eye_y + 2.6), (50, 40, 40))
    if rank != "K":
        card.paint(card.arc_mask(cx, head_cy + 7, 6, 1.6, 30, 150), (170, 80, 80))
    gem = RED_INK if ink == BLACK_INK else (40, 90, 190)
    if rank == "K":
        crown(card, window, cx, head_cy - 15, 46, 34, gem)
    elif rank == "Q":
        tiara(card, window, cx, head_cy - 16, 40, gem)
    else:
        cap(card, window, cx, head_cy - 14, robe)


def card_face(code):
    rank, suit = code[:-1], code[-1]
    glyph, ink, robe = SUITS[suit]
    card = blank_card()
    if rank == "A":
        add_ace(card, glyph, ink)
    elif rank in PIPS:
        add_pips(card, rank, glyph, ink)
    else:
        add_court(card, rank, glyph, ink, robe)
    add_corner_indexes(card, rank, glyph, ink)
    return card.result()


def card_back():
    """Deep blue with a white margin, a diamond lattice and a central medallion."""
    blue, light, dark = (28, 56, 120), (70, 110, 190), (18, 36, 84)
    card = blank_card()
    margin = 10
    field = card.rounded_mask(margin, margin, WIDTH - margin, HEIGHT - margin, RADIUS - 5)
    card.paint(field, blue)
    lattice = card.mask()
    d = ImageDraw.Draw(lattice)
    step = 20 * SCALE
    w, h = card.image.size
    for k in range(-h, w + h, step):
        d.line([(k, 0), (k + h, h)], fill=255, width=round(1.6 * SCALE))
        d.line([(k, 0), (k - h, h)], fill=255, width=round(1.6 * SCALE))
    card.paint(_clip(lattice, field), light)
    # small diamonds in every other lattice cell
    dots = card.mask()
    d = ImageDraw.Draw(dots)
    half = step / 2
    for gy in range(0, h + step, step):
        for gx in range(0, w + step, step):
            cx, cy = gx + half * ((gy // step) % 2), gy
            r = 3.2 * SCALE
            d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=255)
    card.paint(_clip(dots, field), light)
    card.paint(_clip(card.line_mask([(margin + 5, margin + 5), (WIDTH - margin - 5, margin + 5),
                                     (WIDTH - margin - 5, HEIGHT - margin - 5), (margin + 5, HEIGHT - margin - 5),
                                     (margin + 5, margin + 5)], 1.5), field), (230, 236, 250))
    # medallion: an octagon ring with a four-pointed star
    cx, cy = WIDTH / 2, HEIGHT / 2
    card.paint(card.polygon_mask(regular_polygon(cx, cy, 44, 8, -67.5)), (230, 236, 250))
    card.paint(card.polygon_mask(regular_polygon(cx, cy, 40, 8, -67.5)), dark)
    card.paint(card.polygon_mask(regular_polygon(cx, cy, 33, 8, -67.5)), blue)
    star = star_points(cx, cy, 28, 8, 4)
    card.paint(card.polygon_mask(star), (230, 236, 250))
    card.paint(card.polygon_mask(star_points(cx, cy, 18, 5, 4, -45)), GOLD)
    card.paint(card.ellipse_mask(cx - 4, cy - 4, cx + 4, cy + 4), dark)
    return card.result()


def glow():
    """A soft white halo a little larger than a card, to be tinted and laid behind the deck."""
    w, h = manifest.GLOW_SIZE
    pad = (w - WIDTH) // 2
    alpha = Image.new("L", (w, h), 0)
    ImageDraw.Draw(alpha).rounded_rectangle([pad - 4, pad - 4, w - pad + 3, h - pad + 3], radius=RADIUS + 4, fill=255)
    alpha = alpha.filter(ImageFilter.GaussianBlur(9))
    alpha = alpha.point(lambda v: min(255, round(v * 1.15)))
    out = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    out.putalpha(alpha)
    return out


def pictures():
    """Every card picture by its file name under assets/Cards/."""
    out = {code: card_face(code) for code in manifest.CARD_CODES}
    out["Back"] = card_back()
    out["Glow"] = glow()
    return out
