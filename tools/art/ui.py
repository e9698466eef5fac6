"""The interface kit: buttons, panels, the turn ring, icons and form controls."""

import math

from PIL import ImageChops

from canvas import SANS_BOLD, Canvas, mix, soften, star_points, text_stamp

WHITE = (255, 255, 255)
GOLD_LIGHT, GOLD, GOLD_DARK = (255, 222, 120), (236, 178, 48), (170, 112, 20)

BUTTON_COLOURS = {
    "Button_Green": (56, 170, 84),
    "Button_Blue": (44, 122, 222),
    "Button_Red": (218, 62, 62),
    "Button_Grey": (132, 140, 152),
}


def shade(colour, t):
    """Darker towards black for t > 0, lighter towards white for t < 0."""
    return mix(colour, (0, 0, 0), t) if t >= 0 else mix(colour, WHITE, -t)


def with_alpha(colour, alpha):
    return colour[:3] + (alpha,)


def button(base):
    """A raised rounded button; the ends are plain arcs so a wider stretch still looks right."""
    w, h, r = 320, 96, 30
    c = Canvas(w, h)
    c.paint(c.rounded_mask(0, 2, w, h, r), shade(base, 0.55))
    c.paint(c.rounded_mask(2, 0, w - 2, h - 8, r - 2), c.vertical_gradient(shade(base, -0.3), shade(base, 0.12), 0, h - 8))
    gloss = c.vertical_gradient(WHITE, WHITE)
    gloss.putalpha(c.vertical_gradient((80, 80, 80), (8, 8, 8), 6, 44).getchannel("R"))
    c.paint(c.rounded_mask(14, 6, w - 14, 42, 18), gloss)
    return c.result()


def panel(w, h):
    """A dark popup panel with a gold border and a faint inner line."""
    r = 36
    c = Canvas(w, h)
    c.paint(c.rounded_mask(0, 0, w, h, r), GOLD_DARK)
    c.paint(c.rounded_mask(2, 2, w - 2, h - 2, r - 2), c.vertical_gradient(GOLD_LIGHT, GOLD))
    c.paint(c.rounded_mask(7, 7, w - 7, h - 7, r - 7), shade(GOLD_DARK, 0.2))
    c.paint(c.rounded_mask(9, 9, w - 9, h - 9, r - 9), c.vertical_gradient((48, 66, 104), (24, 34, 58)))
    c.paint(c.rounded_mask(18, 18, w - 18, h - 18, r - 16), (255, 255, 255, 36))
    c.paint(c.rounded_mask(20, 20, w - 20, h - 20, r - 18), c.vertical_gradient((46, 63, 100), (26, 37, 62)))
    return c.result()


def ring_mask(c, cx, cy, outer, inner):
    return ImageChops.subtract(c.ellipse_mask(cx - outer, cy - outer, cx + outer, cy + outer),
                               c.ellipse_mask(cx - inner, cy - inner, cx + inner, cy + inner))


def turn_ring(colour):
    c = Canvas(160, 160)
    c.paint(ring_mask(c, 80, 80, 78, 66), colour)
    return c.result()


def arrow():
    """A white clockwise arrow over the top of a circle, with a dark edge to stand out on felt."""
    c = Canvas(192, 192)
    cx, cy, radius = 96, 128, 70
    start, end = 196, 312
    a = math.radians(end)
    ex, ey = cx + radius * math.cos(a), cy + radius * math.sin(a)
    along, across = (-math.sin(a), math.cos(a)), (math.cos(a), math.sin(a))

    def head(grow):
        half, length, back = 26 + grow, 38 + grow * 1.6, grow
        return [(ex + across[0] * half - along[0] * back, ey + across[1] * half - along[1] * back),
                (ex + along[0] * length, ey + along[1] * length),
                (ex - across[0] * half - along[0] * back, ey - across[1] * half - along[1] * back)]

    edge = ImageChops.lighter(c.arc_mask(cx, cy, radius, 24, start, end), c.polygon_mask(head(3)))
    c.paint(edge, (20, 30, 24, 210))
    body = ImageChops.lighter(c.arc_mask(cx, cy, radius, 18, start, end + 2), c.polygon_mask(head(0)))
    c.paint(body, WHITE)
    return c.result()


def chat_bubble():
    c = Canvas(256, 160)
    grey = (150, 156, 168)
    c.paint(ImageChops.lighter(c.rounded_mask(2, 2, 254, 130, 30),
                               c.polygon_mask([(38, 118), (92, 118), (24, 158)])), grey)
    c.paint(ImageChops.lighter(c.rounded_mask(5, 5, 251, 127, 27),
                               c.polygon_mask([(42, 120), (86, 120), (30, 151)])), WHITE)
    return c.result()


def round_icon(fill, edge):
    c = Canvas(96, 96)
    c.paint(c.ellipse_mask(2, 4, 94, 96), (0, 0, 0, 70))
    c.paint(c.ellipse_mask(2, 2, 94, 94), edge)
    c.paint(c.ellipse_mask(6, 6, 90, 90), c.vertical_gradient(shade(fill, -0.25), shade(fill, 0.1), 6, 90))
    return c


def close():
    c = round_icon((222, 60, 60), (130, 24, 24))
    for line in (((32, 32), (64, 64)), ((64, 32), (32, 64))):
        c.paint(c.line_mask(line, 11), WHITE)
    return c.result()


def coin():
    c = Canvas(96, 96)
    c.paint(c.ellipse_mask(4, 6, 92, 94), GOLD_DARK)
    c.paint(c.ellipse_mask(4, 2, 92, 90), c.vertical_gradient(GOLD_LIGHT, GOLD, 2, 90))
    c.paint(c.ellipse_mask(14, 12, 82, 80), shade(GOLD, 0.18))
    c.paint(c.ellipse_mask(17, 15, 79, 77), c.vertical_gradient(GOLD, GOLD_LIGHT, 15, 77))
    c.paint(c.polygon_mask([(48, 24), (66, 46), (48, 68), (30, 46)]), shade(GOLD, 0.22))
    c.paint(c.polygon_mask([(48, 30), (61, 46), (48, 62), (35, 46)]), GOLD_LIGHT)
    return c.result()


def cash():
    c = Canvas(96, 96)
    green, dark = (76, 170, 92), (30, 100, 50)
    for dx, dy in ((-3, -9), (3, 7)):
        x0, y0, x1, y1 = 5 + dx, 24 + dy, 91 + dx, 72 + dy
        c.paint(c.rounded_mask(x0, y0, x1, y1, 6), dark)
        c.paint(c.rounded_mask(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 4), c.vertical_gradient(shade(green, -0.25), green, y0, y1))
        c.paint(c.rounded_mask(x0 + 6, y0 + 6, x1 - 6, y1 - 6, 3), shade(green, 0.1))
        c.paint(c.rounded_mask(x0 + 8, y0 + 8, x1 - 8, y1 - 8, 2), shade(green, -0.15))
        ox, oy = (x0 + x1) / 2, (y0 + y1) / 2
        c.paint(c.ellipse_mask(ox - 14, oy - 14, ox + 14, oy + 14), shade(green, -0.45))
        c.stamp(text_stamp("$", SANS_BOLD, 22, dark), ox, oy)
    return c.result()


def rupee():
    """A cut gem: a hexagon with lighter and darker facets."""
    c = Canvas(96, 96)
    violet = (156, 64, 210)
    outer = [(48, 4), (86, 26), (86, 70), (48, 92), (10, 70), (10, 26)]
    inner = [(48, 24), (68, 36), (68, 60), (48, 72), (28, 60), (28, 36)]
    c.paint(c.polygon_mask(outer), shade(violet, 0.45))
    grown = [(48, 8), (82, 28), (82, 68), (48, 88), (14, 68), (14, 28)]
    shades = [-0.35, 0.1, 0.3, 0.2, -0.05, -0.5]
    for i in range(6):
        j = (i + 1) % 6
        c.paint(c.polygon_mask([grown[i], grown[j], inner[j], inner[i]]), shade(violet, shades[i]))
    c.paint(c.polygon_mask(inner), c.vertical_gradient(shade(violet, -0.45), violet, 24, 72))
    c.paint(c.polygon_mask([(36, 34), (46, 28), (40, 46)]), (255, 255, 255, 150))
    return c.result()


def toggle(on):
    c = Canvas(128, 64)
    track = (62, 178, 90) if on else (150, 156, 166)
    c.paint(c.rounded_mask(0, 0, 128, 64, 32), shade(track, 0.35))
    c.paint(c.rounded_mask(2, 2, 126, 62, 30), c.vertical_gradient(shade(track, 0.15), shade(track, -0.15), 2, 62))
    kx = 96 if on else 32
    c.paint(soften(c.ellipse_mask(kx - 25, 9, kx + 25, 59), 2), (0, 0, 0, 90))
    c.paint(c.ellipse_mask(kx - 26, 6, kx + 26, 58), c.vertical_gradient(WHITE, (222, 226, 232), 6, 58))
    return c.result()


def slider_bar(fill, edge):
    c = Canvas(400, 24)
    c.paint(c.rounded_mask(0, 0, 400, 24, 12), edge)
    c.paint(c.rounded_mask(2, 2, 398, 22, 10), fill(c))
    return c.result()


def slider_handle():
    c = Canvas(48, 48)
    c.paint(soften(c.ellipse_mask(4, 6, 44, 46), 1.5), (0, 0, 0, 100))
    c.paint(c.ellipse_mask(3, 2, 45, 44), (150, 156, 168))
    c.paint(c.ellipse_mask(5, 4, 43, 42), c.vertical_gradient(WHITE, (220, 224, 232), 4, 42))
    return c.result()


def input_field():
    c = Canvas(480, 80)
    c.paint(c.rounded_mask(0, 0, 480, 80, 16), (160, 166, 178))
    c.paint(c.rounded_mask(3, 3, 477, 77, 13), (228, 231, 236))
    c.paint(c.rounded_mask(3, 7, 477, 77, 13), (252, 252, 253))
    return c.result()


def avatar():
    """A neutral head-and-shoulders silhouette on a rounded square."""
    c = Canvas(128, 128)
    back = c.rounded_mask(0, 0, 128, 128, 16)
    c.paint(back, c.vertical_gradient((140, 152, 172), (96, 108, 130)))
    figure = (226, 230, 238)
    c.paint(c.ellipse_mask(40, 22, 88, 72), figure)
    c.paint(ImageChops.multiply(c.ellipse_mask(16, 82, 112, 170), back), figure)
    return c.result()


def frame():
    """A gold avatar frame with a transparent 128 x 128 rounded middle."""
    c = Canvas(144, 144)
    hole = c.rounded_mask(8, 8, 136, 136, 16)
    c.paint(ImageChops.subtract(c.rounded_mask(0, 0, 144, 144, 22), hole), GOLD_DARK)
    c.paint(ImageChops.subtract(c.rounded_mask(2, 2, 142, 142, 20), hole), c.vertical_gradient(GOLD_LIGHT, GOLD))
    c.paint(ImageChops.subtract(c.rounded_mask(6, 6, 138, 138, 18), hole), GOLD_DARK)
    return c.result()


def time_out():
    """A red disc with a clock face: a seat whose time ran out."""
    c = Canvas(64, 64)
    red = (214, 48, 48)
    c.paint(c.ellipse_mask(1, 1, 63, 63), shade(red, 0.4))
    c.paint(c.ellipse_mask(3, 3, 61, 61), c.vertical_gradient(shade(red, -0.2), red, 3, 61))
    c.paint(c.ellipse_mask(12, 12, 52, 52), WHITE)
    c.paint(c.line_mask([(32, 32), (32, 18)], 4.5), shade(red, 0.3))
    c.paint(c.line_mask([(32, 32), (42, 38)], 4.5), shade(red, 0.3))
    c.paint(c.ellipse_mask(29, 29, 35, 35), shade(red, 0.5))
    return c.result()


def pick_indicator():
    """A small rounded triangle pointing down, yellow with a dark edge."""
    c = Canvas(48, 48)
    tri = [(8, 10), (40, 10), (24, 38)]
    c.paint(c.line_mask(tri + [tri[0]], 8), (90, 60, 0))
    c.paint(c.polygon_mask(tri), (90, 60, 0))
    c.paint(c.line_mask(tri + [tri[0]], 4), (255, 210, 60))
    c.paint(c.polygon_mask(tri), c.vertical_gradient((255, 232, 120), (250, 190, 30), 8, 40))
    return c.result()


def pause():
    c = Canvas(96, 96)
    c.paint(c.ellipse_mask(2, 2, 94, 94), (0, 0, 0, 150))
    c.paint(ring_mask(c, 48, 48, 46, 41), WHITE)
    for x in (34, 54):
        c.paint(c.rounded_mask(x, 28, x + 9, 68, 3), WHITE)
    return c.result()


def star():
    c = Canvas(96, 96)
    c.paint(c.line_mask(star_points(48, 52, 44, 19) + [star_points(48, 52, 44, 19)[0]], 5), GOLD_DARK)
    c.paint(c.polygon_mask(star_points(48, 52, 44, 19)), GOLD_DARK)
    c.paint(c.polygon_mask(star_points(48, 52, 41, 17)), c.vertical_gradient(GOLD_LIGHT, GOLD, 10, 90))
    c.paint(c.polygon_mask(star_points(48, 50, 22, 9)), (255, 244, 190, 140))
    return c.result()


def lock():
    c = Canvas(96, 96)
    steel = (150, 158, 172)
    c.paint(c.arc_mask(48, 40, 18, 11, 180, 360, round_caps=False), shade(steel, 0.3))
    c.paint(c.arc_mask(48, 40, 18, 7, 180, 360, round_caps=False), steel)
    for x in (30, 66):
        c.paint(c.rounded_mask(x - 5.5, 38, x + 5.5, 50, 1), shade(steel, 0.3))
        c.paint(c.rounded_mask(x - 3.5, 38, x + 3.5, 50, 1), steel)
    c.paint(c.rounded_mask(16, 44, 80, 92, 10), GOLD_DARK)
    c.paint(c.rounded_mask(18, 46, 78, 90, 8), c.vertical_gradient(GOLD_LIGHT, GOLD, 46, 90))
    c.paint(c.ellipse_mask(42, 56, 54, 68), (70, 46, 10))
    c.paint(c.polygon_mask([(45, 64), (51, 64), (53, 80), (43, 80)]), (70, 46, 10))
    return c.result()


def pictures():
    """Every interface picture by its file name under assets/UI/."""
    out = {name: button(colour) for name, colour in BUTTON_COLOURS.items()}
    out.update({
        "Panel": panel(800, 480),
        "Panel_Small": panel(640, 240),
        "TurnRing": turn_ring(WHITE),
        "TurnRingBack": turn_ring((0, 0, 0, 110)),
        "Arrow": arrow(),
        "ChatBubble": chat_bubble(),
        "Close": close(),
        "Coin": coin(),
        "Cash": cash(),
        "Rupee": rupee(),
        "Toggle_On": toggle(True),
        "Toggle_Off": toggle(False),
        "Slider_Track": slider_bar(lambda c: (44, 50, 64), (24, 28, 36)),
        "Slider_Fill": slider_bar(lambda c: c.vertical_gradient((120, 220, 130), (48, 160, 72), 2, 22), (30, 110, 50)),
        "Slider_Handle": slider_handle(),
        "InputField": input_field(),
        "Avatar_Default": avatar(),
        "Frame_Default": frame(),
        "TimeOut": time_out(),
        "PickIndicator": pick_indicator(),
        "Pause": pause(),
        "Star": star(),
        "Lock": lock(),
    })
    return out
