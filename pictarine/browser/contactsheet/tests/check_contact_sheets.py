#!/usr/bin/env python3
"""Checks the contact sheets contact_sheet_paint_win_test.cpp painted:

- texts.bmp (400 x 500, margins 10 and 20, 3 x 3, spacing 10, header,
  footer, file name and size on red): at points worked out here from the
  page's rules and the line height in texts.txt, the page is white, each
  picture's area light blue with the picture's colour at its centre, the cut
  off file's area empty, and the cells after the fifth page-coloured; no
  pixel outside the header's, the footer's and the caption lines' boxes
  differs from the page, the areas and the pictures;
- montage.bmp against ImageMagick's montage of the same files with
  -geometry 120x117>+5+5 -tile 3x3 on the same background: every picture
  in the same place across, and 3 pixels lower per row (the sheet leaves 3
  pixels under each picture area);
- quality.jpg: identify reads 400 x 500 and quality 37.

    check_contact_sheets.py FILES_DIR SHEETS_DIR
"""
import os
import subprocess
import sys

from PIL import Image

files_dir, sheets = sys.argv[1:3]
WHITE, THUMB_BACK, TEXT_BACK = (255, 255, 255), (166, 202, 240), (255, 0, 0)


def read_files():
    entries = []
    for line in open(os.path.join(files_dir, 'files.txt'), encoding='utf-8'):
        name, colour = line.rstrip('\n').split('\t')
        entries.append((name, None if colour == '-' else tuple(int(v) for v in colour.split())))
    return entries


def cells(page_w, page_h, mh, mv, cols, rows, sh, sv, header, footer, lines, lh, count):
    """The cells' and picture areas' rectangles (left, top, right, bottom),
    row by row."""
    hh = sv + lh if header else 0
    fh = sv + lh if footer else 0
    ch = (page_h - hh - fh - 2 * mv - (rows - 1) * sv) // rows
    cw = (page_w - 2 * mh - (cols - 1) * sh) // cols
    out = []
    for i in range(min(count, rows * cols)):
        r, c = divmod(i, cols)
        left = mh + c * (cw + sh)
        top = mv + hh + r * (ch + sv)
        cell = (left, top, left + cw, top + ch)
        area = (left, top, left + cw, top + ch - (lh + 3) * lines - 3)
        out.append((cell, area))
    return out, cw, ch


def inside(p, r):
    return r[0] <= p[0] < r[2] and r[1] <= p[1] < r[3]


def check_texts(entries):
    failures = []
    lh = int(open(os.path.join(sheets, 'texts.txt')).read().split()[0])
    img = Image.open(os.path.join(sheets, 'texts.bmp')).convert('RGB')
    px = img.load()
    laid, cw, ch = cells(400, 500, 10, 20, 3, 3, 10, 10, True, True, 2, lh, 9)
    header = (10, 20, 390, 20 + lh)
    footer = (10, 500 - 20 - lh, 390, 500 - 20)
    text_boxes = [header, footer]
    pictures = []
    for i, (cell, area) in enumerate(laid):
        if i < len(entries):
            y = cell[3] - (lh + 3) * 2
            text_boxes += [(cell[0], y, cell[2], y + lh), (cell[0], y + lh + 3, cell[2], y + 2 * lh + 3)]
        if i >= len(entries):
            # Cells after the last file: the page.
            cx, cy = (area[0] + area[2]) // 2, (area[1] + area[3]) // 2
            if px[cx, cy] != WHITE:
                failures.append(f'cell {i + 1}, without a file, shows {px[cx, cy]} at its centre')
            continue
        name, colour = entries[i]
        for corner in ((area[0], area[1]), (area[2] - 1, area[1]), (area[0], area[3] - 1), (area[2] - 1, area[3] - 1)):
            if px[corner] != THUMB_BACK:
                failures.append(f'{name}: the picture area\'s corner {corner} is {px[corner]}')
        # The 3 pixels under the area belong to the page.
        if px[area[0] + 1, area[3] + 1] != WHITE:
            failures.append(f'{name}: the strip under the picture area is {px[area[0] + 1, area[3] + 1]}')
        centre = ((area[0] + area[2]) // 2, (area[1] + area[3]) // 2)
        want = colour if colour else THUMB_BACK
        if px[centre] != want:
            failures.append(f'{name}: the picture area\'s centre {centre} is {px[centre]}, not {want}')
        if colour:
            pictures.append((colour, area))
    # Between the cells and round the page, and in the margins: the page.
    for point in ((5, 5), (395, 495), (135, 100), (265, 300), (200, 20 + lh + 5), (200, 500 - 20 - lh - 5)):
        if px[point] != WHITE:
            failures.append(f'the page at {point} is {px[point]}')
    # Ink only inside the text boxes.
    stray = []
    for y in range(500):
        for x in range(400):
            c = px[x, y]
            if c == WHITE:
                continue
            if any(inside((x, y), b) for b in text_boxes):
                continue
            if c == THUMB_BACK and any(inside((x, y), a) for _, a in laid[:len(entries)]):
                continue
            if any(c == colour and inside((x, y), a) for colour, a in pictures):
                continue
            stray.append((x, y, c))
    if stray:
        failures.append(f'{len(stray)} pixels lie outside every box, first {stray[:5]}')
    # Every text box drew something: the text's background.
    for box in text_boxes:
        if not any(px[x, y] == TEXT_BACK for y in range(box[1], box[3]) for x in range(box[0], box[2])):
            failures.append(f'the text box {box} shows no text background')
    return failures


def blocks(img, colours):
    """Each colour's bounding box in img."""
    px = img.load()
    found = {}
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            c = px[x, y]
            if c in colours:
                b = found.get(c, (x, y, x, y))
                found[c] = (min(b[0], x), min(b[1], y), max(b[2], x), max(b[3], y))
    return found


def check_montage(entries):
    failures = []
    folder = os.path.join(files_dir, '.hidden files', 'Été 图片')
    good = [(n, c) for n, c in entries if c]
    made = os.path.join(sheets, 'montage-oracle.png')
    subprocess.run(['montage', *[os.path.join(folder, n) for n, _ in good], '-geometry', '120x117>+5+5',
                    '-tile', '3x3', '-background', '#A6CAF0', made], check=True)
    ours = blocks(Image.open(os.path.join(sheets, 'montage.bmp')).convert('RGB'), [c for _, c in good])
    theirs = blocks(Image.open(made).convert('RGB'), [c for _, c in good])
    for i, (name, colour) in enumerate(good):
        if colour not in ours or colour not in theirs:
            failures.append(f'{name}: missing from the sheet ({colour in ours}) or the montage ({colour in theirs})')
            continue
        row = i // 3
        a, b = ours[colour], theirs[colour]
        if a[0] != b[0] or a[2] != b[2]:
            failures.append(f'{name}: across at {a[0]}..{a[2]} on the sheet, {b[0]}..{b[2]} in the montage')
        for ya, yb in ((a[1], b[1]), (a[3], b[3])):
            if abs(ya - (yb + 3 * row)) > 1:
                failures.append(f'{name}: down at {a[1]}..{a[3]} on the sheet, {b[1]}..{b[3]} in the montage, row {row}')
                break
    return failures


def check_jpeg():
    r = subprocess.run(['identify', '-format', '%w %h %Q', os.path.join(sheets, 'quality.jpg')],
                       capture_output=True, text=True)
    if r.returncode != 0 or r.stdout.split() != ['400', '500', '37']:
        return [f'identify reads the JPEG as {r.stdout.strip()!r} ({r.stderr.strip()}), not 400 500 37']
    return []


def main():
    entries = read_files()
    return check_texts(entries) + check_montage(entries) + check_jpeg()


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('contact sheets:', p)
    sys.exit(1 if problems else 0)
