#!/usr/bin/env python3
"""Draws the main window's pictures as 24-bit BMP strips, at build time:
the format pictures of the thumbnail cells (32x32) and their badges (18x9),
the two EXIF badges, and the main tool bar's pictures (24x24).

    draw_browser_art.py OUTDIR
"""
import os
import sys

from pixel_art import Canvas, bmp24, text_width, write_file

# Format index 1..14 as the extension table numbers them.
FORMATS = [
    ('WMF', (0x30, 0x90, 0x90)), ('CUT', (0x90, 0x60, 0x30)), ('GIF', (0x20, 0xA0, 0x40)),
    ('ICO', (0xA0, 0x80, 0x00)), ('JPG', (0xC0, 0x30, 0x30)), ('PCD', (0x80, 0x40, 0xA0)),
    ('PCX', (0x40, 0x60, 0xC0)), ('PIC', (0x60, 0x60, 0x60)), ('PPM', (0x50, 0x80, 0x30)),
    ('PSD', (0x20, 0x50, 0xA0)), ('RLA', (0xA0, 0x40, 0x70)), ('TGA', (0x30, 0x70, 0x70)),
    ('TIF', (0xB0, 0x60, 0x10)), ('BMP', (0x30, 0x40, 0x90)),
]

# The main tool bar's buttons, in order, as their pictures show them.
TOOLS = [('<', (0x30, 0x60, 0xB0)), ('>', (0x30, 0x60, 0xB0)), ('S', (0x20, 0x90, 0x50)),
         ('C', (0xB0, 0x40, 0x30)), ('E', (0x90, 0x50, 0xA0)), ('P', (0x50, 0x50, 0x50)),
         ('W', (0x20, 0x80, 0xA0)), ('C', (0xA0, 0x70, 0x10)), ('M', (0xC0, 0x40, 0x60)),
         ('X', (0x40, 0x80, 0x30)), ('V', (0x30, 0x50, 0x90)), ('O', (0x60, 0x60, 0x60)),
         ('?', (0x20, 0x60, 0xC0)), ('H', (0x40, 0x90, 0x40)), ('A', (0x50, 0x50, 0xA0))]

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
MASK = (255, 0, 255)  # transparent in the image lists


def main(out):
    os.makedirs(out, exist_ok=True)
    big = Canvas(32 * len(FORMATS), 32, MASK)
    small = Canvas(18 * len(FORMATS), 9, MASK)
    for i, (name, colour) in enumerate(FORMATS):
        x = i * 32
        # A page with a folded corner and the format's band.
        big.fill(x + 5, 2, x + 27, 30, (0x80, 0x80, 0x80))
        big.fill(x + 6, 3, x + 26, 29, WHITE)
        big.fill(x + 20, 3, x + 26, 9, (0xD0, 0xD0, 0xD0))
        big.fill(x + 3, 13, x + 29, 24, colour)
        big.text(x + 16 - text_width(name, 2) // 2 + 0, 14, name, WHITE, 2) if text_width(name, 2) <= 26 else \
            big.text(x + 16 - text_width(name, 1) // 2, 16, name, WHITE)
        sx = i * 18
        small.fill(sx, 0, sx + 18, 9, colour)
        small.text(sx + 9 - text_width(name, 1) // 2, 2, name, WHITE)
    write_file(out, 'format_big.bmp', bmp24(big.px))
    write_file(out, 'format_small.bmp', bmp24(small.px))

    for name, back, fore in (('exif_normal.bmp', (0xFF, 0xE0, 0x80), BLACK), ('exif_selected.bmp', (0x00, 0x00, 0x80), WHITE)):
        badge = Canvas(18, 9, back)
        badge.text(2, 2, 'EXIF', fore)
        write_file(out, name, bmp24(badge.px))

    tools = Canvas(24 * len(TOOLS), 24, MASK)
    for i, (glyph, colour) in enumerate(TOOLS):
        x = i * 24
        tools.fill(x + 2, 2, x + 22, 22, colour)
        tools.text(x + 12 - text_width(glyph, 3) // 2, 5, glyph, WHITE, 3)
    write_file(out, 'toolbar_main.bmp', bmp24(tools.px))


if __name__ == '__main__':
    main(sys.argv[1])
