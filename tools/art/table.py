"""The table felts, one per table theme."""

from PIL import Image, ImageChops, ImageFilter, ImageOps

import manifest
from canvas import noise

WIDTH, HEIGHT = manifest.FELT_SIZE

# file name: (colour at the centre, colour at the corners)
FELTS = {
    "Felt": ((40, 128, 70), (12, 56, 30)),
    "Felt_Dark": ((44, 62, 80), (14, 20, 30)),
    "Felt_PitchBlack": ((30, 30, 34), (4, 4, 6)),
    "Felt_Golden": ((176, 132, 52), (70, 46, 14)),
    "Felt_Rose": ((164, 70, 104), (62, 20, 40)),
}


def vignette():
    """Brightness falling off from the middle to the corners, following the table's oval."""
    ramp = Image.radial_gradient("L").resize((WIDTH, HEIGHT), Image.BICUBIC)
    # radial_gradient is 0 in the middle and 255 at the rim; ease it so the middle stays even
    return ramp.point(lambda v: round(255 * min(1.0, (v / 255) ** 1.6 * 1.15)))


def felt(centre, corner, seed):
    base = ImageOps.colorize(vignette(), centre, corner)
    # soft blotches of cloth, then fine fibres running slightly more along the width
    blotches = noise(WIDTH // 16, HEIGHT // 16, seed).resize((WIDTH, HEIGHT), Image.BICUBIC)
    blotches = blotches.filter(ImageFilter.GaussianBlur(18)).point(lambda v: 128 + round((v - 128) * 0.08))
    fibres = noise(WIDTH, HEIGHT // 2, seed + 1).resize((WIDTH, HEIGHT), Image.BILINEAR)
    fibres = fibres.point(lambda v: 128 + round((v - 128) * 0.05))
    for layer in (blotches, fibres):
        base = ImageChops.add(base, Image.merge("RGB", [layer] * 3), offset=-128)
    # a palette keeps the file small; the grain hides any banding
    return base.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def pictures():
    """Every felt by its file name under assets/Table/."""
    return {name: felt(centre, corner, seed=100 + i) for i, (name, (centre, corner)) in enumerate(FELTS.items())}
