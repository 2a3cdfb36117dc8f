#!/usr/bin/env python3
"""Draws the page's icons: a board tile with two balls about to merge, at each size the manifest names.

Usage: make_icons.py OUTPUT_FOLDER. Pure Python (zlib only), so any machine that builds the page can make them.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (29, 34, 51)
BOARD = (62, 74, 110)
WALL = (96, 112, 158)
BALLS = [((0.36, 0.56), 0.17, (255, 170, 60)), ((0.66, 0.44), 0.17, (90, 200, 190))]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(u, v):
    colour = BACKGROUND
    # The board: a rounded square with a rim, as the game's walled boards look from above.
    inset, radius = 0.12, 0.1
    dx = max(abs(u - 0.5) - (0.5 - inset - radius), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - inset - radius), 0.0)
    edge = math.hypot(dx, dy) - radius
    if edge < 0.0:
        colour = WALL if edge > -0.035 else BOARD
    for (cx, cy), r, ball in BALLS:
        d = math.hypot(u - cx, v - cy)
        if d < r:
            # Lit from the top-left, so the balls read as balls at every size.
            light = max(0.0, 1.0 - math.hypot(u - (cx - r * 0.35), v - (cy - r * 0.35)) / (r * 1.6))
            colour = mix(mix(ball, (0, 0, 0), 0.25), (255, 255, 255), light * 0.55 + 0.2)
    return colour


def png(size):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(pixel((x + 0.5) / size, (y + 0.5) / size))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
