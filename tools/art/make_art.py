#!/usr/bin/env python3
"""Draws every authored picture of the game into assets/ (Cards/, Table/, UI/, the collectibles and the rewards).

Run from anywhere: python3 tools/art/make_art.py [assets directory]
The output depends only on this code, Pillow and the DejaVu fonts: no randomness beyond fixed seeds.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cards  # noqa: E402
import collectibles  # noqa: E402
import manifest  # noqa: E402
import rewards  # noqa: E402
import table  # noqa: E402
import ui  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "assets")
    drawn = {}
    for folder, module in (("Cards", cards), ("Table", table), ("UI", ui)):
        drawn.update({f"{folder}/{name}.png": picture for name, picture in module.pictures().items()})
    drawn.update({f"{path}.png": picture for path, picture in collectibles.pictures().items()})
    drawn.update({f"{path}.png": picture for path, picture in rewards.pictures().items()})
    wanted = manifest.expected()
    if set(drawn) != set(wanted):
        sys.exit(f"drawn and listed pictures differ: {sorted(set(drawn) ^ set(wanted))}")
    for path, picture in sorted(drawn.items()):
        if picture.size != wanted[path]:
            sys.exit(f"{path}: drawn {picture.size}, listed {wanted[path]}")
        target = os.path.join(assets, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        picture.save(target, optimize=True)
    print(f"wrote {len(drawn)} pictures under {assets}")


if __name__ == "__main__":
    main()
