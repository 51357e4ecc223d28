#!/usr/bin/env python3
"""Draws Warpwright's pictures at build time: the two tool bar strips
(20x20 per button), the splash picture, the MDI background tile (8 bits with
a palette), the About picture, the program icon and the seven tool cursors.

    draw_warpwright_art.py OUTDIR
"""
import os
import sys

from pixel_art import FONT, Canvas, bmp24, bmp8, icon_file, text_width, write_file

FACE = (0xC0, 0xC0, 0xC0)  # the tool bars' transparent colour


def tool_strip(buttons):
    canvas = Canvas(20 * len(buttons), 20, FACE)
    for i, (label, colour) in enumerate(buttons):
        x = i * 20
        canvas.fill(x + 2, 2, x + 18, 18, colour)
        canvas.frame(x + 2, 2, x + 18, 18, (0x20, 0x20, 0x20))
        canvas.text(x + 10 - text_width(label) // 2, 8, label, (0xFF, 0xFF, 0xFF))
    return canvas


# The main tool bar: new, open, save | undo, redo | crop, animation |
# preference, advance bar | help, about.
MAIN_TOOLS = [('N', (0x30, 0x60, 0xB0)), ('O', (0x30, 0x80, 0x50)), ('S', (0x20, 0x70, 0x90)),
              ('<', (0x80, 0x50, 0x30)), ('>', (0x80, 0x50, 0x30)), ('C', (0xA0, 0x40, 0x30)),
              ('A', (0xB0, 0x30, 0x70)), ('P', (0x50, 0x50, 0x50)), ('B', (0x40, 0x40, 0x90)),
              ('?', (0x20, 0x60, 0xC0)), ('I', (0x30, 0x30, 0x30))]
# The edit tool bar: normal, add, add two, move, delete, zoom in, zoom out |
# points, flags.
EDIT_TOOLS = [('X', (0x60, 0x60, 0x60)), ('+', (0x20, 0x90, 0x40)), ('2', (0x20, 0x90, 0x40)),
              ('M', (0x30, 0x60, 0xB0)), ('-', (0xB0, 0x30, 0x30)), ('+', (0x90, 0x60, 0x10)),
              ('-', (0x90, 0x60, 0x10)), ('O', (0x70, 0x30, 0x90)), ('1', (0x70, 0x30, 0x90))]


def splash():
    canvas = Canvas(360, 200, (0x20, 0x30, 0x60))
    for y in range(200):
        for x in range(360):
            if (x + y) % 24 < 2:
                canvas.put(x, y, (0x30, 0x48, 0x80))
    canvas.fill(20, 60, 340, 140, (0xF0, 0xF0, 0xF0))
    canvas.text(40, 82, "WARPWRIGHT", (0x20, 0x30, 0x60), scale=7)
    return canvas


def mdi_tile():
    canvas = Canvas(64, 64, (0x70, 0x80, 0x98))
    for y in range(64):
        for x in range(64):
            if (x // 8 + y // 8) % 2:
                canvas.put(x, y, (0x68, 0x78, 0x90))
    return canvas


def about():
    canvas = Canvas(48, 48, (0x20, 0x30, 0x60))
    canvas.fill(6, 18, 42, 30, (0xF0, 0xF0, 0xF0))
    canvas.text(8, 21, 'WW', (0x20, 0x30, 0x60), scale=1)
    return canvas


def program_icon():
    canvas = Canvas(32, 32, (0x20, 0x30, 0x60))
    canvas.fill(4, 4, 16, 28, (0xE0, 0x60, 0x30))
    canvas.fill(16, 4, 28, 28, (0x30, 0x90, 0xE0))
    return canvas, [[True] * 32 for _ in range(32)]


def cursor(symbol):
    """A 32x32 cursor: a cross-hair with a small symbol beside it."""
    canvas = Canvas(32, 32, (0, 0, 0))
    mask = [[False] * 32 for _ in range(32)]

    def dot(x, y, c):
        canvas.put(x, y, c)
        mask[y][x] = True
    for i in range(0, 15):
        dot(i, 7, (0, 0, 0))
        dot(7, i, (0, 0, 0))
    for i in range(6):
        dot(18 + i, 18, (0, 0, 0))
        dot(18 + i, 26, (0, 0, 0))
        dot(18, 18 + i, (0, 0, 0))
        dot(26, 18 + i, (0, 0, 0))
    rows = FONT[symbol]
    for r, bits in enumerate(rows):
        for b in range(3):
            if bits & (4 >> b):
                for dy in range(2):
                    for dx in range(2):
                        dot(19 + b * 2 + dx, 19 + r * 2 + dy - 2, (0, 0, 0))
    return canvas, mask


CURSORS = {'add_source.cur': 'S', 'add_target.cur': 'T', 'add_two.cur': '2', 'move_point.cur': 'M',
           'delete_point.cur': 'X', 'zoom_in.cur': '+', 'zoom_out.cur': '-'}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_file(out, 'main_toolbar.bmp', bmp24(tool_strip(MAIN_TOOLS).px))
    write_file(out, 'edit_toolbar.bmp', bmp24(tool_strip(EDIT_TOOLS).px))
    write_file(out, 'splash.bmp', bmp24(splash().px))
    write_file(out, 'mdi_background.bmp', bmp8(mdi_tile().px))
    write_file(out, 'about.bmp', bmp24(about().px))
    canvas, mask = program_icon()
    write_file(out, 'warpwright.ico', icon_file([(canvas, mask)]))
    for name, symbol in CURSORS.items():
        canvas, mask = cursor(symbol)
        write_file(out, name, icon_file([(canvas, mask)], cursor_hotspot=(7, 7)))


main()
