#!/usr/bin/env python3
"""Starts Pictarine under Wine on a folder of five solid-colour images (JPEG,
BMP, TIFF, PCX, TGA) that ImageMagick draws, and checks the screen as X
shows it: one caption band per file, each picture's centre in its file's
colour; then a click on a cell shows that colour in the preview and the
file's path in status panel 1, and the progress panel is clear. The JPEG
carries EXIF tags that exiftool writes: the EXIF badge marks its cell only,
and a click on it lists its tags in the EXIF panel as exiftool reads them
(Tagloom must be registered in the Wine prefix). Then the same on a folder
"Été 2004 图片" of files named in Latin-1, Chinese and with a space, whose
names the folder tree and the status bar show whole.

    screenshot_test.py OUTDIR WINE_RUNNER WINE_STATE PICTARINE_EXE PROBE_EXE
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

out, runner, state, exe, probe = sys.argv[1:6]
CAPTION = (255, 255, 220)      # the cells' file-name band, 0xDCFFFF
CELL = (236, 236, 216)         # the cells' body, 0xD8ECEC
NAVY = (0, 0, 128)             # the status bar's progress, 0x800000
TOLERANCE = 12                 # per channel: JPEG's rounding of a flat colour
BADGE = (255, 224, 128)        # the EXIF badge's background, 0x80E0FF
LIMIT_S = 300
TAGGED = 'red.jpg'
TAGS = {'Make': 'Corvalene', 'Model': 'Test Body 1', 'DateTimeOriginal': '2004:03:07 09:05:00'}
# The panel's row name of each tag.
ROWS = {'Make': 'Make', 'Model': 'Model', 'DateTimeOriginal': 'DateTime original'}
FILES = {
    'red.jpg': (200, 30, 30),
    'green.bmp': (30, 160, 60),
    'blue.tif': (40, 60, 200),
    'orange.pcx': (230, 140, 20),
    'purple.tga': (140, 40, 160),
}
NAMES_FOLDER = 'Été 2004 图片'
NAMED_FILES = {
    'café.jpg': (200, 30, 30),
    '图片 1.tif': (30, 160, 60),
    'a b.bmp': (40, 60, 200),
}


def close(a, b, tol=TOLERANCE):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


session = wine_screen.Session(out, runner, state, probe, LIMIT_S)
wine, screenshot = session.wine, session.screenshot


def caption_bands(img):
    """The caption bands: areas of the caption colour at least 100 wide and 8
    high, whose rows may be broken by the file name's letters;
    (left, top, right, bottom) each."""
    w, h = img.size
    px = img.load()
    open_bands, done = [], []
    for y in range(h):
        runs, x = [], 0
        while x < w:
            if px[x, y] == CAPTION:
                s = x
                while x < w and px[x, y] == CAPTION:
                    x += 1
                if x - s >= 4:
                    runs.append((s, x))
            else:
                x += 1
        still = []
        for band in open_bands:
            joined = [r for r in runs if r[0] < band[2] and r[1] > band[0]]
            if joined:
                band[0] = min([band[0]] + [r[0] for r in joined])
                band[2] = max([band[2]] + [r[1] for r in joined])
                band[3] = y + 1
                runs = [r for r in runs if r not in joined]
                still.append(band)
            else:
                done.append(band)
        open_bands = still + [[r[0], y, r[1], y + 1] for r in runs]
    done += open_bands
    return [tuple(b) for b in done if b[2] - b[0] >= 100 and b[3] - b[1] >= 8]


def picture_colour(img, band):
    """The colour of the longest flat run in the column above the band's
    centre (the picture area), leaving out the cell's own colours."""
    px = img.load()
    x = (band[0] + band[2]) // 2
    runs, start = [], band[1] - 1
    for y in range(band[1] - 1, max(0, band[1] - 150), -1):
        if not close(px[x, y], px[x, start], 6):
            runs.append((start - y, start, y + 1))
            start = y
    runs.append((start - max(0, band[1] - 150), start, max(0, band[1] - 150)))
    for length, top, bottom in sorted(runs, reverse=True):
        c = px[x, (top + bottom) // 2]
        if not close(c, CELL, 4) and not close(c, (255, 255, 255), 4) and length >= 20:
            return c, (x, (top + bottom) // 2)
    return None, None


def badge_pixels(img, band):
    """Pixels of the badge colour in the cell above a caption band."""
    px = img.load()
    return sum(1 for y in range(max(0, band[1] - 140), band[1]) for x in range(band[0], band[2])
               if px[x, y] == BADGE)


def exif_panel():
    """The EXIF list's screen rectangle and its rows, name to value, as the
    probe reads them from the window."""
    lines = wine(probe, 'exif').stdout.splitlines()
    if not lines:
        return None, {}
    rect = tuple(int(v) for v in lines[0].split())
    rows = dict(line.rstrip('\r').split('\t', 1) for line in lines[1:] if '\t' in line)
    return rect, rows


def text_pixels(img, rect):
    """Dark pixels, the rows' letters, inside a rectangle of the screen."""
    px = img.load()
    left, top, right, bottom = rect
    return sum(1 for y in range(top, bottom) for x in range(left, right) if max(px[x, y]) < 110)


def click_until(display, name, target, done):
    """Clicks at target and shoots the screen until done(img) holds or 30 s
    pass; the last screenshot."""
    wine_screen.click(display, *target)
    deadline = time.time() + 30
    while True:
        time.sleep(1)
        img = screenshot(display, name)
        if done(img) or time.time() > deadline:
            return img


def main():
    shutil.rmtree(out, ignore_errors=True)
    failures = run('pictures', FILES, 'blue.tif', '', TAGGED)
    if not failures:
        failures = run(NAMES_FOLDER, NAMED_FILES, 'café.jpg', 'names-', None)
    return failures


def run(folder_name, files, target, prefix, tagged):
    """The checks on a folder of files; tagged, when given, names the file
    that gets EXIF tags (not the target)."""
    folder = os.path.join(out, folder_name)
    os.makedirs(folder)
    for name, (r, g, b) in files.items():
        subprocess.run(['convert', '-size', '160x120', f'xc:rgb({r},{g},{b})', os.path.join(folder, name)], check=True)
    expected_rows = {}
    if tagged:
        path = os.path.join(folder, tagged)
        subprocess.run(['exiftool', '-q', '-q', '-overwrite_original', *[f'-{k}={v}' for k, v in TAGS.items()], path],
                       check=True)
        # exiftool's own reading is the oracle of the panel's values.
        read = subprocess.run(['exiftool', '-s3', *[f'-{k}' for k in TAGS], path], check=True,
                              capture_output=True, text=True).stdout.splitlines()
        expected_rows = dict(zip((ROWS[k] for k in TAGS), read))
        assert len(expected_rows) == len(TAGS), read
    winfolder = wine('winepath', '-w', folder).stdout.strip()
    assert winfolder.startswith('Z:'), winfolder
    # The runner writes the display's number once Xvfb has told it.
    display = session.display()
    # A window wide enough for the five cells in one row; no tips dialog
    # over it.
    ini = os.path.join(os.path.dirname(exe), 'Pictarine.ini')
    with open(ini, 'w') as f:
        f.write('[Startup]\r\nShowTips=0\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1280\r\nHeight=1000\r\n[Sub]\r\nWidth=420\r\n')

    proc = session.start(exe, winfolder)
    failures = []
    try:
        deadline = time.time() + LIMIT_S
        found = {}
        bands = []
        while time.time() < deadline:
            time.sleep(2)
            img = screenshot(display, prefix + 'listed.png')
            bands = caption_bands(img)
            found, badges = {}, {}
            for band in bands:
                colour, at = picture_colour(img, band)
                for name, want in files.items():
                    if colour and close(colour, want):
                        found[name] = at
                        badges[name] = badge_pixels(img, band)
            # The badge comes when the file's EXIF check ends, after its picture.
            if len(bands) == len(files) and len(found) == len(files) and (not tagged or badges[tagged] >= 20):
                break
        if len(bands) != len(files):
            failures.append(f'{len(bands)} caption bands, expected {len(files)}: {bands}')
        missing = sorted(set(files) - set(found))
        if missing:
            failures.append(f'no cell shows the colour of {missing}')
        if failures:
            return failures
        # The EXIF badge marks the tagged JPEG's cell and no other.
        for name, badge in badges.items():
            if (name == tagged) != (badge >= 20):
                failures.append(f'{name}\'s cell shows {badge} pixels of the EXIF badge')

        # A click on the target file's picture previews it.
        x, y = found[target]
        wine_screen.click(display, x, y)
        left_of_browser = min(b[0] for b in bands) - 8
        deadline = time.time() + 30
        count, text = 0, ''
        while time.time() < deadline:
            time.sleep(1)
            img = screenshot(display, prefix + 'clicked.png')
            px = img.load()
            count = sum(1 for yy in range(0, img.size[1], 2) for xx in range(0, left_of_browser, 2)
                        if close(px[xx, yy], files[target]))
            text = wine(probe, 'status', '1').stdout.strip()
            if count >= 100 and text.lower().endswith(target):
                break
        if count < 100:
            failures.append(f'the preview does not show {target}\'s colour ({count} sampled pixels)')
        if text != winfolder + '\\' + target:
            failures.append(f'status panel 1 reads {text!r}, expected {winfolder + chr(92) + target!r}')
        selected = wine(probe, 'folder').stdout.strip()
        if selected != folder_name:
            failures.append(f'the folder tree selects {selected!r}, expected {folder_name!r}')
        # Long after the thumbnails were made, the progress panel is clear.
        navy = sum(1 for yy in range(900, img.size[1]) for xx in range(img.size[0]) if px[xx, yy] == NAVY)
        if navy:
            failures.append(f'the progress panel still shows {navy} navy pixels after the thumbnails were made')
        if tagged:
            failures += exif_checks(display, img, found[tagged], target, expected_rows)
        return failures
    finally:
        if not session.close(proc):
            failures.append('Pictarine did not end after WM_CLOSE')


def exif_checks(display, img, at, target, expected_rows):
    """The target, shown in img, carries no EXIF: the panel is empty. A click
    at the tagged file lists its tags, readable on the screen."""
    failures = []
    rect, rows = exif_panel()
    if rect is None:
        return ['the probe finds no EXIF list']
    if rows or text_pixels(img, rect) > 0:
        failures.append(f'the EXIF panel shows {rows} and {text_pixels(img, rect)} dark pixels for {target}')
    img = click_until(display, 'exif.png', at, lambda shot: exif_panel()[1] and text_pixels(shot, rect) >= 100)
    rect, rows = exif_panel()
    for name, value in expected_rows.items():
        if rows.get(name) != value:
            failures.append(f'the EXIF panel\'s row {name!r} reads {rows.get(name)!r}, exiftool {value!r}')
    dark = text_pixels(img, rect)
    if dark < 100:
        failures.append(f'the EXIF panel at {rect} shows {dark} dark pixels: no rows on the screen')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('screenshot test:', p)
    sys.exit(1 if problems else 0)
