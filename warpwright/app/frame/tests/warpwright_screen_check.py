#!/usr/bin/env python3
"""Checks a capture of Warpwright's screen with a project open: two pictures
of the same size and point pairs at the same places in both, the frame at
49 % rendered.

    warpwright_screen_check.py DIR DRIVER_LOG X,Y ...

DIR holds the capture warpwright-screenshot.png and ImageMagick's
source.ppm, target.ppm and blend49.ppm (51 % source, 49 % target). The
driver's log gives the client rectangles of the views, the point list and
the chart in screen coordinates ("rect NAME LEFT TOP RIGHT BOTTOM"), the
list's row count ("point_rows N") and the program's open dialogs
("dialogs N"). X,Y are the points, in picture pixels from the top left.

What must hold:
  - the source and target views show their pictures pixel for pixel, but
    for the marks, and each point's mark shows its pen colour;
  - the morph view shows the blend within 1 per channel;
  - the point list has a row per point;
  - the chart's curve runs along the diagonal of its plot area;
  - no dialog of the program is open.
"""
import sys

from PIL import Image

# The pen of point i: red 88 + 24 * (i // 10), green 24 * (i % 10), blue 255.
PEN_COLOURS = [(88, 0, 255), (88, 24, 255), (88, 48, 255)]
# A mark (a circle of 4 x 4 pixels from x - 2, y - 2) stays within this
# many pixels of its point, each way.
MARK_REACH = 3
# The morph view against ImageMagick's blend, per channel.
BLEND_TOLERANCE = 1
BLACK = (0, 0, 0)

failures = []


def check(ok, what):
    print(('ok: ' if ok else 'FAIL: ') + what)
    if not ok:
        failures.append(what)


def read_log(path):
    rects, values = {}, {}
    with open(path, encoding='utf-8', errors='replace') as log:
        for line in log:
            words = line.split()
            if len(words) == 6 and words[0] == 'rect':
                rects[words[1]] = tuple(int(w) for w in words[2:])
            elif len(words) == 2 and words[0] in ('point_rows', 'dialogs'):
                values[words[0]] = int(words[1])
    return rects, values


def centred_crop(shot, rect, width, height):
    """The picture a view shows centred at zoom 1."""
    left, top, right, bottom = rect
    x = left + (right - left - width) // 2
    y = top + (bottom - top - height) // 2
    return shot.crop((x, y, x + width, y + height))


def near_a_point(x, y, points):
    return any(abs(x - px) <= MARK_REACH and abs(y - py) <= MARK_REACH for px, py in points)


def around(image, x, y):
    """The colours within a mark's reach of (x, y)."""
    return {image.getpixel((i, j))
            for j in range(max(0, y - MARK_REACH), min(image.height, y + MARK_REACH + 1))
            for i in range(max(0, x - MARK_REACH), min(image.width, x + MARK_REACH + 1))}


def check_input_view(name, shot, rect, picture, points):
    shown = centred_crop(shot, rect, picture.width, picture.height)
    wrong = [(x, y) for y in range(picture.height) for x in range(picture.width)
             if not near_a_point(x, y, points) and shown.getpixel((x, y)) != picture.getpixel((x, y))]
    example = ''
    if wrong:
        x, y = wrong[0]
        example = f', first at ({x}, {y}): {shown.getpixel((x, y))} for {picture.getpixel((x, y))}'
    check(not wrong, f'{name} view shows its picture away from the marks ({len(wrong)} pixels differ{example})')
    for i, (x, y) in enumerate(points):
        pen = PEN_COLOURS[i]
        if pen in around(picture, x, y):
            check(False, f'{name} picture itself holds the pen colour {pen} near point {i}: choose another')
            continue
        check(pen in around(shown, x, y), f'{name} view marks point {i} at ({x}, {y}) in {pen}')


def check_morph_view(shot, rect, blend):
    shown = centred_crop(shot, rect, blend.width, blend.height)
    worst, count = 0, 0
    for y in range(blend.height):
        for x in range(blend.width):
            d = max(abs(a - b) for a, b in zip(shown.getpixel((x, y)), blend.getpixel((x, y))))
            worst = max(worst, d)
            count += d > BLEND_TOLERANCE
    check(count == 0, f'morph view shows the 49 % blend within {BLEND_TOLERANCE} '
                      f'(largest difference {worst}, {count} pixels beyond)')


def longest_run(values):
    """(length, start) of the longest run of True."""
    best, start, run = (0, 0), 0, 0
    for i, v in enumerate(values):
        if v:
            if run == 0:
                start = i
            run += 1
            best = max(best, (run, start), key=lambda r: r[0])
        else:
            run = 0
    return best


def check_chart(shot, rect):
    chart = shot.crop(rect)
    w, h = chart.size
    black = [[chart.getpixel((x, y)) == BLACK for x in range(w)] for y in range(h)]
    # The axes: the longest black column (its lower end is the origin's
    # row) and the longest black row (its right end is x = 100).
    columns = [(longest_run([black[y][x] for y in range(h)]), x) for x in range(w)]
    (y_length, y_top), axis_x = max(columns, key=lambda c: (c[0][0], -c[1]))
    rows = [(longest_run(black[y]), y) for y in range(h)]
    (x_length, x_left), axis_y = max(rows, key=lambda r: (r[0][0], r[1]))
    if y_length < h // 2 or x_length < w // 2:
        check(False, f'chart shows its axes (longest black column {y_length}, row {x_length})')
        return
    x_end = x_left + x_length - 1
    # The curve's colour: the commonest one inside the plot area after its
    # background.
    counts = {}
    for y in range(y_top + 1, axis_y):
        for x in range(axis_x + 1, x_end):
            c = chart.getpixel((x, y))
            counts[c] = counts.get(c, 0) + 1
    ranked = sorted(counts, key=counts.get, reverse=True)
    curve = ranked[1] if len(ranked) > 1 else None
    if curve is None or max(curve) - min(curve) < 64:
        check(False, f'chart draws a coloured curve (found {curve})')
        return
    missing = []
    for t in range(101):
        x = axis_x + round(t * (x_end - axis_x) / 100)
        y = axis_y - round(t * (axis_y - y_top) / 100)
        if not any(chart.getpixel((i, j)) == curve
                   for j in range(max(0, y - 1), min(h, y + 2)) for i in range(max(0, x - 1), min(w, x + 2))):
            missing.append(t)
    check(not missing, f'chart draws its curve {curve} along the diagonal from ({axis_x}, {axis_y}) to '
                       f'({x_end}, {y_top}) (missing at {missing[:10]})')


def main():
    folder, log_path = sys.argv[1:3]
    points = [tuple(int(v) for v in p.split(',')) for p in sys.argv[3:]]
    shot = Image.open(f'{folder}/warpwright-screenshot.png').convert('RGB')
    source = Image.open(f'{folder}/source.ppm').convert('RGB')
    target = Image.open(f'{folder}/target.ppm').convert('RGB')
    blend = Image.open(f'{folder}/blend49.ppm').convert('RGB')
    rects, values = read_log(log_path)
    for name in ('source_view', 'target_view', 'morph_view', 'point_list', 'chart'):
        if name not in rects:
            check(False, f'the driver names the rectangle of the {name.replace("_", " ")}')
            return 1
    check_input_view('source', shot, rects['source_view'], source, points)
    check_input_view('target', shot, rects['target_view'], target, points)
    check_morph_view(shot, rects['morph_view'], blend)
    rows = values.get('point_rows')
    check(rows == len(points), f'point list holds {len(points)} rows (has {rows})')
    check_chart(shot, rects['chart'])
    dialogs = values.get('dialogs')
    check(dialogs == 0, f'no dialog of the program is open (open: {dialogs})')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
