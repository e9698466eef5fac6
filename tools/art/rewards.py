"""The reward dispensers' pictures: the lucky wheel and its pointer, the scratch card faces and the
inventory items' pictures."""

import math

from PIL import Image

from canvas import SANS_BOLD, SCALE, Canvas, arc_points, mix, text_stamp

WHITE = (255, 255, 255)
GOLD_LIGHT, GOLD, GOLD_DARK = (255, 222, 120), (236, 178, 48), (170, 112, 20)
SILVER_LIGHT, SILVER, SILVER_DARK = (236, 240, 246), (178, 186, 198), (104, 112, 126)
VIOLET_LIGHT, VIOLET, VIOLET_DARK = (214, 150, 255), (150, 62, 214), (78, 26, 126)

# Segment n lies clockwise from the pointer between (n - 1) * 45 and n * 45 degrees when the
# wheel stands at 0, so that a wheel turned by an angle in that range shows n under the pointer.
SEGMENTS = [
    ("SILVER", "CARD", (120, 132, 150)),
    ("2000", "CASH", (46, 140, 72)),
    ("500", "COINS", (214, 150, 30)),
    ("500", "CASH", (60, 160, 90)),
    ("LEGEND", "CARD", (130, 52, 190)),
    ("100", "COINS", (226, 170, 50)),
    ("GOLDEN", "CARD", (190, 140, 30)),
    ("1000", "CASH", (36, 120, 62)),
]


def wheel():
    size = 512
    c = Canvas(size, size)
    cx = cy = size / 2
    outer = 250
    c.paint(c.ellipse_mask(cx - outer, cy - outer, cx + outer, cy + outer), GOLD_DARK)
    rim = outer - 12
    for n, (top, bottom, colour) in enumerate(SEGMENTS):
        # Clockwise angles from the top; the canvas measures clockwise from +x, so subtract 90.
        start, end = (n - 1) * 45 - 90, n * 45 - 90
        points = [(cx, cy)] + arc_points(cx, cy, rim, start, end, 48)
        c.paint(c.polygon_mask(points), colour)
        inner = [(cx, cy)] + arc_points(cx, cy, rim - 10, start + 1, end - 1, 48)
        c.paint(c.polygon_mask(inner), mix(colour, WHITE, 0.12))
        middle = math.radians((start + end) / 2)
        label = Image.new("RGBA", (200 * SCALE, 80 * SCALE), (0, 0, 0, 0))
        for text, y, height in ((top, 22, 26), (bottom, 58, 20)):
            stamp = text_stamp(text, SANS_BOLD, height, WHITE, max_width=120)
            label.alpha_composite(stamp, (round(100 * SCALE - stamp.width / 2), round(y * SCALE - stamp.height / 2)))
        # Text runs outward from the centre, read with the segment at the top.
        label = label.rotate(-((start + end) / 2 + 90), resample=Image.BICUBIC, expand=True)
        distance = rim * 0.64
        c.stamp(label, cx + math.cos(middle) * distance, cy + math.sin(middle) * distance)
    for n in range(8):
        angle = math.radians(n * 45 - 135)
        x, y = cx + math.cos(angle) * (outer - 6), cy + math.sin(angle) * (outer - 6)
        c.paint(c.ellipse_mask(x - 6, y - 6, x + 6, y + 6), GOLD_LIGHT)
    c.paint(c.ellipse_mask(cx - 44, cy - 44, cx + 44, cy + 44), GOLD_DARK)
    c.paint(c.ellipse_mask(cx - 38, cy - 38, cx + 38, cy + 38), c.vertical_gradient(GOLD_LIGHT, GOLD, cy - 38, cy + 38))
    return c.result()


def wheel_pointer():
    c = Canvas(72, 96)
    c.paint(c.polygon_mask([(6, 6), (66, 6), (36, 92)]), GOLD_DARK)
    c.paint(c.polygon_mask([(14, 12), (58, 12), (36, 78)]), c.vertical_gradient(GOLD_LIGHT, GOLD, 12, 78))
    c.paint(c.ellipse_mask(24, 14, 48, 38), (200, 40, 40))
    return c.result()


def scratch_face(light, base, dark, title):
    w, h = 600, 400
    c = Canvas(w, h)
    c.paint(c.rounded_mask(0, 0, w, h, 34), dark)
    c.paint(c.rounded_mask(8, 8, w - 8, h - 8, 28), c.vertical_gradient(light, base, 8, h - 8))
    for i in range(9):
        x = 40 + i * 66
        c.paint(c.polygon_mask([(x, 8), (x + 26, 8), (x - 40, h - 8), (x - 66, h - 8)]), light + (60,))
    c.stamp(text_stamp(title, SANS_BOLD, 38, WHITE, max_width=520), w / 2, 52)
    c.paint(c.rounded_mask(90, 110, w - 90, h - 40, 22), dark + (150,))
    c.paint(c.rounded_mask(98, 118, w - 98, h - 48, 18), (250, 246, 236))
    return c.result()


def item_card(light, base, dark, mark):
    c = Canvas(128, 128)
    c.paint(c.rounded_mask(14, 20, 114, 108, 12), dark)
    c.paint(c.rounded_mask(17, 23, 111, 105, 10), c.vertical_gradient(light, base, 23, 105))
    c.paint(c.rounded_mask(28, 36, 100, 92, 8), dark + (130,))
    c.stamp(text_stamp(mark, SANS_BOLD, 30, WHITE, max_width=60), 64, 64)
    return c.result()


def pictures():
    """Every reward picture by its path under assets/ without the extension."""
    return {
        "Rewards/Wheel": wheel(),
        "Rewards/WheelPointer": wheel_pointer(),
        "Rewards/ScratchSilver": scratch_face(SILVER_LIGHT, SILVER, SILVER_DARK, "SILVER"),
        "Rewards/ScratchGolden": scratch_face(GOLD_LIGHT, GOLD, GOLD_DARK, "GOLDEN"),
        "Rewards/ScratchLegendary": scratch_face(VIOLET_LIGHT, VIOLET, VIOLET_DARK, "LEGENDARY"),
        "Items/SilverScratch": item_card(SILVER_LIGHT, SILVER, SILVER_DARK, "S"),
        "Items/GoldenScratch": item_card(GOLD_LIGHT, GOLD, GOLD_DARK, "G"),
        "Items/LegendaryScratch": item_card(VIOLET_LIGHT, VIOLET, VIOLET_DARK, "L"),
        "Items/RoomCard": item_card((150, 200, 255), (60, 120, 210), (24, 60, 120), "R"),
        "Items/RenameCard": item_card((255, 190, 170), (220, 90, 70), (120, 40, 30), "Aa"),
        "Items/CashMultiplier": item_card((160, 230, 170), (60, 160, 90), (24, 90, 44), "x2"),
        "Items/XPMultiplier": item_card((170, 220, 250), (40, 150, 200), (16, 80, 120), "XP"),
    }
