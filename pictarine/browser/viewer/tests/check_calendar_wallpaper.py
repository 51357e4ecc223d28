#!/usr/bin/env python3
"""Checks the calendar wallpapers that the image view's test wrote; the
screenshot test of the wallpaper dialog uses its compare().

For each line of RESULTS/cases.txt ("file|picture|mode position size year
month day title_level day_level desktop_colour" and the seven calendar
colours, colours as 0xBBGGRR integers) it composes the wallpaper itself on a
1024 x 768 screen: the picture (ImageMagick's decode in PICTURES) tiled from
the corner, centred on the desktop colour, or, for a picture of one colour,
stretched; the calendar's place and cells from the formulas and Python's
calendar.Calendar(6); the blend through the mask at level 0. It compares
every pixel that no text can reach: the whole screen outside the calendar,
the white lines between the cells, the empty cells, and the 3 x 3 corners of
every cell that holds a name or a number.

    check_calendar_wallpaper.py RESULTS PICTURES
"""
import calendar
import os
import sys

from PIL import Image, ImageChops

SCREEN = (1024, 768)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def rgb(colour):
    return (colour & 255, (colour >> 8) & 255, (colour >> 16) & 255)


def grey(level):
    v = min(255, max(0, level * 255 // 100))
    return (v, v, v)


def trunc_half(n):
    """n div 2, truncated toward zero as the formulas' div is."""
    return int(n / 2)


def screen_picture(picture, screen, mode, desktop):
    w, h = screen
    if mode == 0:
        canvas = Image.new('RGB', screen)
        for y in range(0, h, picture.height):
            for x in range(0, w, picture.width):
                canvas.paste(picture, (x, y))
        return canvas
    if mode == 1:
        canvas = Image.new('RGB', screen, rgb(desktop))
        canvas.paste(picture, (trunc_half(w - picture.width), trunc_half(h - picture.height)))
        return canvas
    colours = picture.getcolors(1)
    if not colours:
        raise SystemExit('a stretched picture must be of one colour to be composed exactly')
    return Image.new('RGB', screen, colours[0][1])


def calendar_bounds(screen, position, size):
    w, h = screen
    div = {0: 3, 1: 4}.get(size, 5)
    cw, ch = w // div, h // div
    places = {0: (40, 40), 1: (w - 40 - cw, 40), 2: (40, h - 40 - ch), 3: (w - 40 - cw, h - 40 - ch)}
    x, y = places.get(position, (trunc_half(w - cw), trunc_half(h - ch)))
    return x, y, cw, ch


def calendar_pixels(width, height, year, month, day, colours, title_level, day_level):
    """(x, y) -> (calendar colour, mask colour) for every pixel no text can
    reach, in the calendar's own coordinates."""
    weekday, weekend, reserved, today_fore, today_back, day_back, title_back = colours
    cw, ch = width // 7, height // 7
    weeks = calendar.Calendar(6).monthdayscalendar(year, month)
    today = min(day, calendar.monthrange(year, month)[1])
    pixels = {}
    for y in range(height):
        for x in range(width):
            if x % cw == 0 or y % ch == 0 or x >= 7 * cw or y >= 7 * ch:
                pixels[(x, y)] = (WHITE, WHITE)
    for row in range(7):
        for col in range(7):
            left, top = col * cw + 1, row * ch + 1
            right, bottom = (col + 1) * cw, (row + 1) * ch
            if row == 0:
                fill = (rgb(title_back), grey(title_level))
                text = True
            else:
                d = weeks[row - 1][col] if row - 1 < len(weeks) else 0
                if not d:
                    fill, text = (WHITE, WHITE), False
                elif d == today:
                    fill, text = (rgb(today_back), BLACK), True
                else:
                    fill, text = (rgb(day_back), grey(day_level)), True
            for y in range(top, bottom):
                for x in range(left, right):
                    near_x = x < left + 3 or x >= right - 3
                    near_y = y < top + 3 or y >= bottom - 3
                    if not text or (near_x and near_y):
                        pixels[(x, y)] = fill
    return pixels


def blend(cal, mask, pic):
    return tuple((c * (255 - a) + p * a) // 255 for c, a, p in zip(cal, mask, pic))


def compare(got, picture, screen, mode, position, size, date, levels, colours, desktop=0):
    """The pixels of the wallpaper `got` that differ from the composition
    where no text can reach, as a list of problems (empty when none).
    date is (year, month, day), levels (title, day), colours the seven
    calendar colours in the painter's order."""
    if got.size != tuple(screen):
        return [f'{got.size[0]}x{got.size[1]}, expected {screen[0]}x{screen[1]}']
    expected = screen_picture(picture, screen, mode, desktop)
    checked = Image.new('L', screen, 255)
    cx, cy, cw, ch = calendar_bounds(screen, position, size)
    checked.paste(0, (cx, cy, cx + cw, cy + ch))
    exp_px, chk_px = expected.load(), checked.load()
    pixels = calendar_pixels(cw, ch, *date, colours, *levels)
    for (x, y), (cal, mask) in pixels.items():
        sx, sy = cx + x, cy + y
        exp_px[sx, sy] = blend(cal, mask, exp_px[sx, sy])
        chk_px[sx, sy] = 255
    diff = ImageChops.difference(got, expected)
    diff = Image.composite(diff, Image.new('RGB', screen), checked)
    box = diff.getbbox()
    if box is None:
        print(f'{len(pixels)} of {cw * ch} calendar pixels at {cx},{cy} and the rest of the screen match')
        return []
    gp, dp = got.load(), diff.load()
    bad = [(x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2]) if dp[x, y] != (0, 0, 0)]
    x, y = bad[0]
    return [f'{len(bad)} pixels differ, first at {x},{y}: {gp[x, y]}, expected {exp_px[x, y]} '
            f'(calendar at {cx},{cy} {cw}x{ch})']


def check(results, pictures, line):
    name, source, numbers = line.split('|')
    v = [int(t) for t in numbers.split()]
    mode, position, size, year, month, day, title_level, day_level, desktop = v[:9]
    got = Image.open(os.path.join(results, name)).convert('RGB')
    picture = Image.open(os.path.join(pictures, source + '.decoded.ppm')).convert('RGB')
    print(name, end=': ')
    return [f'{name}: {p}' for p in compare(got, picture, SCREEN, mode, position, size, (year, month, day),
                                             (title_level, day_level), v[9:16], desktop)]


def main(results, pictures):
    lines = [l.rstrip('\n') for l in open(os.path.join(results, 'cases.txt')) if l.strip()]
    if not lines:
        return ['no cases were written']
    problems = []
    for line in lines:
        problems += check(results, pictures, line)
    return problems


if __name__ == '__main__':
    found = main(sys.argv[1], sys.argv[2])
    for p in found:
        print('calendar wallpaper:', p)
    sys.exit(1 if found else 0)
