#!/usr/bin/env python3
"""Draws the main window's pictures as 24-bit BMP strips, at build time:
the format pictures of the thumbnail cells (32x32) and their badges (18x9),
the two EXIF badges, and the main tool bar's pictures (24x24).

    draw_browser_art.py OUTDIR
"""
import os
import struct
import sys

# A 3x5 pixel font, rows top to bottom, 3 bits each (left bit first).
FONT = {
    'A': (2, 5, 7, 5, 5), 'B': (6, 5, 6, 5, 6), 'C': (3, 4, 4, 4, 3), 'D': (6, 5, 5, 5, 6),
    'E': (7, 4, 6, 4, 7), 'F': (7, 4, 6, 4, 4), 'G': (3, 4, 5, 5, 3), 'H': (5, 5, 7, 5, 5),
    'I': (7, 2, 2, 2, 7), 'J': (1, 1, 1, 5, 2), 'K': (5, 5, 6, 5, 5), 'L': (4, 4, 4, 4, 7),
    'M': (5, 7, 7, 5, 5), 'N': (6, 5, 5, 5, 5), 'O': (2, 5, 5, 5, 2), 'P': (6, 5, 6, 4, 4),
    'Q': (2, 5, 5, 6, 3), 'R': (6, 5, 6, 5, 5), 'S': (3, 4, 2, 1, 6), 'T': (7, 2, 2, 2, 2),
    'U': (5, 5, 5, 5, 7), 'V': (5, 5, 5, 5, 2), 'W': (5, 5, 7, 7, 5), 'X': (5, 5, 2, 5, 5),
    'Y': (5, 5, 2, 2, 2), 'Z': (7, 1, 2, 4, 7), '+': (0, 2, 7, 2, 0), '-': (0, 0, 7, 0, 0),
    '?': (6, 1, 2, 0, 2), '<': (1, 2, 4, 2, 1), '>': (4, 2, 1, 2, 4), '.': (0, 0, 0, 0, 2),
}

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


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.px = [[colour] * width for _ in range(height)]

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = colour

    def text(self, x, y, text, colour, scale=1):
        for ch in text:
            rows = FONT[ch]
            for r, bits in enumerate(rows):
                for c in range(3):
                    if bits & (4 >> c):
                        self.fill(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, colour)
            x += 4 * scale

    def save(self, path):
        stride = (self.width * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.px):
            line = bytearray()
            for (r, g, b) in row:
                line += bytes((b, g, r))
            data += line + bytes(stride - len(line))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(path, 'wb') as f:
            f.write(header + info + data)


WHITE, BLACK = (255, 255, 255), (0, 0, 0)
MASK = (255, 0, 255)  # transparent in the image lists


def text_width(text, scale):
    return (4 * len(text) - 1) * scale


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
    big.save(os.path.join(out, 'format_big.bmp'))
    small.save(os.path.join(out, 'format_small.bmp'))

    for name, back, fore in (('exif_normal.bmp', (0xFF, 0xE0, 0x80), BLACK), ('exif_selected.bmp', (0x00, 0x00, 0x80), WHITE)):
        badge = Canvas(18, 9, back)
        badge.text(2, 2, 'EXIF', fore)
        badge.save(os.path.join(out, name))

    tools = Canvas(24 * len(TOOLS), 24, MASK)
    for i, (glyph, colour) in enumerate(TOOLS):
        x = i * 24
        tools.fill(x + 2, 2, x + 22, 22, colour)
        tools.text(x + 12 - text_width(glyph, 3) // 2, 5, glyph, WHITE, 3)
    tools.save(os.path.join(out, 'toolbar_main.bmp'))


if __name__ == '__main__':
    main(sys.argv[1])
