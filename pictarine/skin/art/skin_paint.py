"""Colours and shapes the skin's pictures are drawn with, on pixel_art's
canvas: mixing of the looks' colours, gradients, rounded shapes, lines and
the small symbols of buttons (arrows, check marks, crosses).
"""
from pixel_art import Canvas

MAGENTA = (0xFF, 0x00, 0xFF)  # the skin's transparent colour
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0x00, 0x00, 0x00)


def rgb(colorref):
    """A table colour, stored 0x00BBGGRR, as (red, green, blue)."""
    return (colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF)


def mix(a, b, t):
    """The colour a fraction t of the way from a to b."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighter(c, t):
    return mix(c, WHITE, t)


def darker(c, t):
    return mix(c, BLACK, t)


def luminance(c):
    """Relative luminance, for choosing and checking text contrast."""
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ramp(stops, n):
    """n colours along stops [(position 0..1, colour), ...], first to last."""
    out = []
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0.0
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if t <= p1 or (p1, c1) == stops[-1]:
                out.append(mix(c0, c1, 0.0 if p1 == p0 else min(1.0, max(0.0, (t - p0) / (p1 - p0)))))
                break
    return out


def blit(dst, src, x0, y0, key=None):
    """Copies src onto dst at (x0, y0), leaving src's pixels of colour key out."""
    for y, row in enumerate(src.px):
        for x, c in enumerate(row):
            if c != key:
                dst.put(x0 + x, y0 + y, c)


def strip(frames):
    """Frames of one size side by side, frame 1 leftmost."""
    w, h = frames[0].width, frames[0].height
    out = Canvas(w * len(frames), h, BLACK)
    for i, f in enumerate(frames):
        blit(out, f, i * w, 0)
    return out


def rotate_left(c):
    """A quarter turn counter-clockwise: (x, y) goes to (y, W-1-x)."""
    out = Canvas(c.height, c.width, BLACK)
    for y in range(c.height):
        for x in range(c.width):
            out.px[c.width - 1 - x][y] = c.px[y][x]
    return out


def rotate_right(c):
    """A quarter turn clockwise: (x, y) goes to (H-1-y, x)."""
    out = Canvas(c.height, c.width, BLACK)
    for y in range(c.height):
        for x in range(c.width):
            out.px[x][c.height - 1 - y] = c.px[y][x]
    return out


def mirror(c):
    """Left and right swapped."""
    out = Canvas(c.width, c.height, BLACK)
    out.px = [list(reversed(row)) for row in c.px]
    return out


def flip(c):
    """Top and bottom swapped."""
    out = Canvas(c.width, c.height, BLACK)
    out.px = [list(row) for row in reversed(c.px)]
    return out


def rounded(w, h, r, corners='tl tr bl br'):
    """Which pixels of a w x h box lie inside its outline with corners of
    radius r (those named in corners; the others square): rows of booleans."""
    inside = [[True] * w for _ in range(h)]
    if r <= 0:
        return inside
    for y in range(h):
        for x in range(w):
            for name, cx, cy in (('tl', r, r), ('tr', w - r, r), ('bl', r, h - r), ('br', w - r, h - r)):
                if name not in corners:
                    continue
                px, py = x + 0.5, y + 0.5
                if (px < cx if name[1] == 'l' else px > cx) and (py < cy if name[0] == 't' else py > cy):
                    if (px - cx) ** 2 + (py - cy) ** 2 > r * r:
                        inside[y][x] = False
    return inside


def disc(w, h, cx, cy, radius):
    """Which pixels of a w x h box lie inside a circle: rows of booleans."""
    return [[(x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius for x in range(w)] for y in range(h)]


def edge(inside):
    """The pixels of a shape that touch its outside (or the box's border)."""
    h, w = len(inside), len(inside[0])

    def out(x, y):
        return not (0 <= x < w and 0 <= y < h) or not inside[y][x]
    return [[inside[y][x] and (out(x - 1, y) or out(x + 1, y) or out(x, y - 1) or out(x, y + 1))
             for x in range(w)] for y in range(h)]


def shape(w, h, inside, face, outline, outside):
    """A w x h canvas: face(x, y) inside the shape, outline on its edge,
    outside (a colour, or a function of x and y) around it."""
    c = Canvas(w, h, BLACK)
    rim = edge(inside)
    for y in range(h):
        for x in range(w):
            if not inside[y][x]:
                c.px[y][x] = outside(x, y) if callable(outside) else outside
            elif rim[y][x] and outline is not None:
                c.px[y][x] = outline
            else:
                c.px[y][x] = face(x, y)
    return c


def line(c, x0, y0, x1, y1, colour):
    """A one-pixel line from (x0, y0) to (x1, y1), both ends included."""
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        c.put(x0, y0, colour)
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def triangle(c, points, colour):
    """Fills the pixels whose centres lie inside the triangle (edges included)."""
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, x0, y0, x1, y1):
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
    area = side(cx, cy, ax, ay, bx, by)
    for y in range(int(min(ay, by, cy)) - 1, int(max(ay, by, cy)) + 2):
        for x in range(int(min(ax, bx, cx)) - 1, int(max(ax, bx, cx)) + 2):
            px, py = x + 0.5, y + 0.5
            s = (side(px, py, ax, ay, bx, by), side(px, py, bx, by, cx, cy), side(px, py, cx, cy, ax, ay))
            if all(v * area >= -1e-9 for v in s):
                c.put(x, y, colour)


def arrow(c, cx, cy, size, direction, colour):
    """A solid arrow head of the given half width pointing 'up', 'down',
    'left' or 'right', centred on (cx, cy): a triangle of pixel rows."""
    for i in range(size):
        half = i
        for d in range(-half, half + 1):
            if direction == 'up':
                c.put(cx + d, cy - size // 2 + i, colour)
            elif direction == 'down':
                c.put(cx + d, cy + size // 2 - i, colour)
            elif direction == 'left':
                c.put(cx - size // 2 + i, cy + d, colour)
            else:
                c.put(cx + size // 2 - i, cy + d, colour)


def check_mark(c, x, y, scale, colour, thick=2):
    """A check mark whose box is 7 x 5 pixels times scale, top-left at (x, y)."""
    pts = [(0, 2), (2, 4), (6, 0)]
    for t in range(thick):
        line(c, x + pts[0][0] * scale, y + pts[0][1] * scale + t, x + pts[1][0] * scale, y + pts[1][1] * scale + t,
             colour)
        line(c, x + pts[1][0] * scale, y + pts[1][1] * scale + t, x + pts[2][0] * scale, y + pts[2][1] * scale + t,
             colour)


def cross(c, x0, y0, x1, y1, colour, thick=1):
    """An X between the corners (x0, y0) and (x1, y1)."""
    for t in range(thick):
        line(c, x0 + t, y0, x1, y1 - t, colour)
        line(c, x0, y0 + t, x1 - t, y1, colour)
        line(c, x0 + t, y1, x1, y0 + t, colour)
        line(c, x0, y1 - t, x1 - t, y0, colour)
