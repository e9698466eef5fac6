#!/usr/bin/env python3
"""Checks that every generated picture is present, has its listed size and is not blank.

python3 tools/art/check_art.py [assets directory]; exits 1 and lists the faults when any is found.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import manifest  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fault(path, size):
    """What is wrong with one picture, or None."""
    if not os.path.isfile(path):
        return "missing"
    try:
        with Image.open(path) as im:
            im = im.convert("RGBA")
    except OSError as e:
        return f"unreadable ({e})"
    if im.size != size:
        return f"size {im.size[0]}x{im.size[1]}, expected {size[0]}x{size[1]}"
    extrema = im.getextrema()
    if extrema[3][1] == 0:
        return "fully transparent"
    if all(low == high for low, high in extrema):
        return "a single flat colour"
    return None


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets")
    faults = []
    for rel, size in sorted(manifest.expected().items()):
        problem = fault(os.path.join(assets, rel), size)
        if problem:
            faults.append(f"{rel}: {problem}")
    for line in faults:
        print(line)
    print(f"{len(manifest.expected()) - len(faults)} of {len(manifest.expected())} pictures fine")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
