"""What every build-time picture script draws with: a 3x5 pixel font, a canvas
of (red, green, blue) pixels, and the bottom-up BMP, icon and cursor files
the resource compiler takes. The scripts find it through PYTHONPATH, which
the build sets.
"""
import os
import struct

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
    ' ': (0, 0, 0, 0, 0), '1': (2, 6, 2, 2, 7), '2': (6, 1, 2, 4, 7),
}

# Pixels per inch of 72 dpi, as the BMP header counts them (per metre).
PIXELS_PER_METRE = 2835


def text_width(text, scale=1):
    """Width in pixels of text in the font: 3 columns a glyph, 1 between."""
    return (4 * len(text) - 1) * scale


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.px = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        """Fills [x0, x1) x [y0, y1), clipped to the canvas."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        """The one-pixel border of [x0, x1) x [y0, y1)."""
        for x in range(x0, x1):
            self.put(x, y0, colour)
            self.put(x, y1 - 1, colour)
        for y in range(y0, y1):
            self.put(x0, y, colour)
            self.put(x1 - 1, y, colour)

    def text(self, x, y, text, colour, scale=1):
        """Draws text in the font; a glyph the font lacks stops the build."""
        for ch in text:
            for r, bits in enumerate(FONT[ch]):
                for c in range(3):
                    if bits & (4 >> c):
                        self.fill(x + c * scale, y + r * scale, x + (c + 1) * scale, y + (r + 1) * scale, colour)
            x += 4 * scale


def _file_header(offset, size):
    return struct.pack('<2sIHHI', b'BM', size, 0, 0, offset)


def _info_header(width, height, bits, image_size, colours=0):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size,
                       PIXELS_PER_METRE, PIXELS_PER_METRE, colours, 0)


def bmp24(px):
    """A 24-bit BMP file of rows top to bottom of (r, g, b); stored bottom-up,
    each row padded to four bytes."""
    height, width = len(px), len(px[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(px):
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    return _file_header(54, 54 + len(data)) + _info_header(width, height, 24, len(data)) + bytes(data)


def bmp8(px):
    """An 8-bit BMP file of rows top to bottom of (r, g, b), its palette the
    colours used, in sorted order; at most 256 of them."""
    height, width = len(px), len(px[0])
    colours = sorted({c for row in px for c in row})
    if len(colours) > 256:
        raise ValueError('an 8-bit BMP holds 256 colours, not %d' % len(colours))
    index = {c: i for i, c in enumerate(colours)}
    stride = (width + 3) & ~3
    data = b''.join(bytes(index[c] for c in row) + bytes(stride - width) for row in reversed(px))
    palette = b''.join(bytes((b, g, r, 0)) for (r, g, b) in colours)
    offset = 14 + 40 + len(palette)
    return (_file_header(offset, offset + len(data)) + _info_header(width, height, 8, len(data), len(colours)) +
            palette + data)


def bmp1(px, colours):
    """A 1-bit BMP file of rows top to bottom, each pixel one of the two
    colours given, which become palette entries 0 and 1."""
    height, width = len(px), len(px[0])
    index = {c: i for i, c in enumerate(colours)}
    stride = ((width + 31) // 32) * 4
    data = bytearray()
    for row in reversed(px):
        line = bytearray(stride)
        for x, c in enumerate(row):
            if index[c]:
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    palette = b''.join(bytes((b, g, r, 0)) for (r, g, b) in colours)
    offset = 14 + 40 + len(palette)
    return (_file_header(offset, offset + len(data)) + _info_header(width, height, 1, len(data), len(colours)) +
            palette + bytes(data))


def _icon_image(canvas, mask):
    """One image of an icon or cursor file: a 24-bit bottom-up colour bitmap
    whose header counts twice its height, then the AND mask, in which a set
    bit lets the background through."""
    stride = (canvas.width * 3 + 3) & ~3
    xor = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray()
        for (r, g, b) in canvas.px[y]:
            row += bytes((b, g, r))
        xor += row + bytes(stride - len(row))
    and_stride = ((canvas.width + 31) // 32) * 4
    andm = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        row = bytearray(and_stride)
        for x in range(canvas.width):
            if not mask[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        andm += row
    header = struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height * 2, 1, 24, 0, len(xor) + len(andm),
                         0, 0, 0, 0)
    return header + bytes(xor) + bytes(andm)


def icon_file(images, cursor_hotspot=None):
    """An icon file of (canvas, mask) images, a mask being rows of booleans
    that are True where the image shows; given a hot spot (x, y), a cursor
    file instead."""
    blobs = [_icon_image(canvas, mask) for canvas, mask in images]
    kind = 1 if cursor_hotspot is None else 2
    planes, bits = (1, 24) if cursor_hotspot is None else cursor_hotspot
    offset = 6 + 16 * len(images)
    entries = b''
    for (canvas, _), blob in zip(images, blobs):
        entries += struct.pack('<BBBBHHII', canvas.width % 256, canvas.height % 256, 0, 0, planes, bits, len(blob),
                               offset)
        offset += len(blob)
    return struct.pack('<HHH', 0, kind, len(images)) + entries + b''.join(blobs)


def write_file(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
