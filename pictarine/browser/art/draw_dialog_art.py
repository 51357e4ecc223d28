#!/usr/bin/env python3
"""Draws the pictures of the about box and the tips dialog as 24-bit BMPs,
at build time: the program's logo, on which the about box's two links lie,
and the tips dialog's heading.

    draw_dialog_art.py OUTDIR
"""
import sys

from pixel_art import Canvas, bmp24, text_width, write_file

WHITE = (255, 255, 255)
LOGO_WIDTH, LOGO_HEIGHT = 340, 176
# The links lie on the band from here down; its colours change in both
# directions, so that anything painted over it in one colour stands out.
LINK_BAND_TOP = 122


def logo_colour(x, y):
    """The logo's background at (x, y): deep blue at the top growing lighter
    downwards, with a slow ripple across."""
    t = y / (LOGO_HEIGHT - 1)
    ripple = (x * 7 // LOGO_WIDTH) * 6
    return (int(0x10 + 0x30 * t) + ripple // 2, int(0x30 + 0x50 * t) + ripple // 3, int(0x70 + 0x60 * t))


def draw_logo():
    logo = Canvas(LOGO_WIDTH, LOGO_HEIGHT, (0, 0, 0))
    for y in range(LOGO_HEIGHT):
        for x in range(LOGO_WIDTH):
            logo.px[y][x] = logo_colour(x, y)
    # Three prints fanned out, as on a light table.
    for i, colour in enumerate(((0xC0, 0x50, 0x30), (0x30, 0xA0, 0x50), (0xE0, 0xB0, 0x20))):
        x, y = 16 + i * 14, 18 + i * 10
        logo.fill(x, y, x + 52, y + 40, WHITE)
        logo.fill(x + 4, y + 4, x + 48, y + 30, colour)
        logo.frame(x, y, x + 52, y + 40, (0x40, 0x40, 0x40))
    name = 'PICTARINE'
    logo.text(110, 24, name, WHITE, 4)
    logo.text(110, 52, 'IMAGE BROWSER', (0xD0, 0xE0, 0xF0), 2)
    logo.text(110, 68, 'VIEWER + EDITOR', (0xD0, 0xE0, 0xF0), 2)
    logo.text(110, 92, 'HALCOTEX', (0xF0, 0xC0, 0x40), 2)
    # A thin rule above the links' band.
    logo.fill(12, LINK_BAND_TOP - 6, LOGO_WIDTH - 12, LINK_BAND_TOP - 5, (0xA0, 0xC0, 0xE0))
    return logo


def draw_tips_heading():
    heading = Canvas(360, 44, (0xF8, 0xF0, 0xC0))
    # A bulb: a round glass over a grey screw.
    for y in range(6, 28):
        for x in range(12, 34):
            if (x - 23) ** 2 + (y - 17) ** 2 <= 110:
                heading.put(x, y, (0xF0, 0xD0, 0x20))
    heading.fill(18, 28, 28, 36, (0x80, 0x80, 0x80))
    heading.fill(18, 30, 28, 31, (0x50, 0x50, 0x50))
    heading.fill(18, 33, 28, 34, (0x50, 0x50, 0x50))
    heading.text(48, 10, 'DID YOU KNOW?', (0x40, 0x30, 0x10), 4)
    return heading


def main(out):
    import os
    os.makedirs(out, exist_ok=True)
    assert text_width('PICTARINE', 4) < LOGO_WIDTH - 110
    write_file(out, 'about_logo.bmp', bmp24(draw_logo().px))
    write_file(out, 'tips_heading.bmp', bmp24(draw_tips_heading().px))


if __name__ == '__main__':
    main(sys.argv[1])
