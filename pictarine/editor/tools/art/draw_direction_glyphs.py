#!/usr/bin/env python3
"""Draws the eight direction arrows of the emboss and motion-blur dialogs as
16x16 24-bit BMP files, at build time: black arrows on the button face.

    draw_direction_glyphs.py OUTDIR
"""
import math
import os
import sys

from pixel_art import bmp24, write_file

SIZE = 16
FACE = (0xF0, 0xF0, 0xF0)   # red, green, blue
INK = (0x00, 0x00, 0x00)
# Button name and the direction its arrow points, in screen steps (y down).
ARROWS = {
    'LEFTUP': (-1, -1), 'UP': (0, -1), 'RIGHTUP': (1, -1), 'RIGHT': (1, 0),
    'RIGHTDOWN': (1, 1), 'DOWN': (0, 1), 'LEFTDOWN': (-1, 1), 'LEFT': (-1, 0),
}


def arrow_pixels(dx, dy):
    """Rows top to bottom of (r, g, b): a shaft through the centre and a head
    at the end the arrow points to."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    c = (SIZE - 1) / 2
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x - c, y - c
            along = px * ux + py * uy
            across = abs(-px * uy + py * ux)
            shaft = -6 <= along <= 2 and across <= 1.1
            head = 0 <= along <= 6.5 and across <= (6.5 - along) * 0.85
            row.append(INK if shaft or head else FACE)
        rows.append(row)
    return rows


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, (dx, dy) in ARROWS.items():
        write_file(out, name.lower() + '_arrow.bmp', bmp24(arrow_pixels(dx, dy)))


if __name__ == '__main__':
    main()
