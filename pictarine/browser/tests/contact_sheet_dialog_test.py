#!/usr/bin/env python3
"""Starts a copy of Pictarine under Wine, on a display of its own, on a folder
"Fiches été 图片" below a hidden folder ".hidden sheets", holding three
pictures of one colour each named in Latin-1, Chinese and with a space, and
makes a contact sheet of them as a user does, with the mouse:

1. A click on the first picture's cell and Ctrl-clicks on the others select
   them; a click on the "C.Sheet" tool button opens " Contact sheet setup",
   whose screenshot is kept (dialog.png) and checked: over the main window,
   its text and thumbnail colour panels in the settings' default colours,
   its texts drawn.
2. "&Ok" (the settings choose BMP and "Folders") writes "Contact<ticks>.bmp"
   into the folder shown; the dialog closes and the main window makes the
   sheet its current file (status bar). The sheet is 400 x 500, white, and
   holds each picture's colour in one block centred on a column of cells
   120 pixels wide (10 + 130 k + 60).

Every picture made and shot is kept in OUTDIR.

    contact_sheet_dialog_test.py OUTDIR WINE_RUNNER WINE_STATE PICTARINE_EXE PROBE_EXE
"""
import os
import shutil
import sys
import time

from PIL import Image

out, runner, state, exe, probe = sys.argv[1:6]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402
import browser_screen  # noqa: E402

FOLDER = os.path.join('.hidden sheets', 'Fiches été 图片')
PICTURES = [('blue sky.bmp', (40, 70, 210)), ('café rouge.bmp', (200, 30, 30)), ('图片 绿.bmp', (30, 160, 60))]
TITLE = ' Contact sheet setup'
CAPTION = (255, 255, 220)      # the cells' file-name band, 0xDCFFFF
# [ContactSheet]'s default panel colours as the screen shows them: the text
# background 255 and the thumbnails' background 15780518.
PANEL_RGB = {(255, 0, 0): 1, (166, 202, 240): 1}
# The cells' centres across a sheet of the default numbers: 10 + 130 k + 60.
COLUMN_CENTRES = (70, 200, 330)
# Every wait ends as soon as what it waits for shows; the bound is for a
# machine whose few cores are busy with other tests.
LIMIT_S = 300


session = wine_screen.Session(out, runner, state, probe, LIMIT_S)
wine, probe_rect, wait_for, screenshot = session.wine, session.probe_rect, session.wait_for, session.screenshot
click_centre = wine_screen.click_centre


def cells(display):
    """The thumbnail cells' file-name bands along their top row: (left,
    right, top) each, left to right, once as many as there are pictures."""
    runs = wine_screen.top_row_runs(screenshot(display, 'listed.png'), CAPTION)
    return runs if len(runs) == len(PICTURES) else None


def check_dialog(img, dialog, main):
    failures = []
    left, top, right, bottom = dialog
    if not (main[0] <= left and main[1] <= top and right <= main[0] + main[2] and bottom <= main[1] + main[3]):
        failures.append(f'the dialog at {dialog} is not over the main window at {main}')
    px = img.load()
    counts, dark = {}, 0
    for y in range(max(0, top), min(img.size[1], bottom)):
        for x in range(max(0, left), min(img.size[0], right)):
            c = px[x, y]
            if c in PANEL_RGB:
                counts[c] = counts.get(c, 0) + 1
            if max(c) < 80:
                dark += 1
    for colour, panels in PANEL_RGB.items():
        # A 36 x 20 panel less its border is at least 30 x 14.
        if counts.get(colour, 0) < panels * 30 * 14:
            failures.append(f'the dialog shows {counts.get(colour, 0)} pixels of the panel colour {colour}')
    if dark < 2000:
        failures.append(f'the dialog shows only {dark} dark pixels: its texts are not drawn')
    return failures


def check_sheet(sheet):
    """400 x 500 on white, each picture's colour one block centred on a
    column of cells."""
    failures = []
    if sheet.size != (400, 500):
        return [f'the sheet is {sheet.size[0]} x {sheet.size[1]}, not 400 x 500']
    px = sheet.load()
    if px[2, 2] != (255, 255, 255) or px[397, 497] != (255, 255, 255):
        failures.append(f'the page is not white: {px[2, 2]}, {px[397, 497]}')
    centres = []
    for name, colour in PICTURES:
        spots = [(x, y) for y in range(500) for x in range(400) if px[x, y] == colour]
        if len(spots) < 40 * 30:
            failures.append(f'{name}: only {len(spots)} pixels of its colour {colour} on the sheet')
            continue
        x0, x1 = min(x for x, _ in spots), max(x for x, _ in spots)
        y0, y1 = min(y for _, y in spots), max(y for _, y in spots)
        if len(spots) != (x1 - x0 + 1) * (y1 - y0 + 1):
            failures.append(f'{name}: its colour is not one block ({x0},{y0})-({x1},{y1})')
        centre = (x0 + x1 + 1) // 2
        if not any(abs(centre - c) <= 1 for c in COLUMN_CENTRES):
            failures.append(f'{name}: its block ({x0},{y0})-({x1},{y1}) is centred on x {centre}, off every column')
        centres.append(centre)
    if len(set(centres)) != len(centres):
        failures.append(f'two pictures share a column: {centres}')
    return failures


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    program = os.path.join(out, 'program')
    os.makedirs(program)
    own_exe = os.path.join(program, 'Pictarine.exe')
    shutil.copy(exe, own_exe)
    with open(os.path.join(program, 'Pictarine.ini'), 'w') as f:
        f.write('[Startup]\r\nShowTips=0\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=740\r\n'
                '[Sub]\r\nWidth=360\r\n[ContactSheet]\r\nSaveFormat=Bmp\r\nSavePath=Folders\r\n')
    folder = os.path.join(out, FOLDER)
    os.makedirs(folder)
    for name, colour in PICTURES:
        Image.new('RGB', (64, 48), colour).save(os.path.join(folder, name))
    winfolder = 'Z:' + folder.replace('/', '\\')

    # The display of this test's own state comes up with its first program.
    wine(probe, 'bounds')
    display = session.display()
    proc = session.start(own_exe, winfolder)
    try:
        return drive(display, folder, winfolder)
    finally:
        session.close(proc)


def drive(display, folder, winfolder):
    # The first cell's picture, then the others with Ctrl held.
    target = winfolder + '\\' + PICTURES[0][0]
    failures, main_bounds, dialog = browser_screen.select_and_open(
        session, display, lambda: cells(display), 'the three thumbnail cells did not appear', target, 60,
        'C.Sheet', TITLE)
    if failures:
        return failures
    time.sleep(1)
    failures = check_dialog(screenshot(display, 'dialog.png'), dialog, main_bounds)

    ok = probe_rect('control', TITLE, '&Ok')
    if not ok:
        return failures + ['the dialog has no visible "&Ok"']
    click_centre(display, ok)

    def written():
        sheets = [n for n in os.listdir(folder) if n.startswith('Contact') and n.endswith('.bmp')]
        return sheets if sheets else None
    sheets = wait_for(written)
    if not sheets:
        return failures + [f'"&Ok" wrote no sheet into {folder}']
    if len(sheets) != 1 or not sheets[0][len('Contact'):-4].isdigit():
        failures.append(f'the sheets written are {sheets}, not one "Contact<ticks>.bmp"')
    if not wait_for(lambda: not probe_rect('window', TITLE)):
        failures.append('the dialog stays open after "&Ok"')
    sheet_win = winfolder + '\\' + sheets[0]
    if not wait_for(lambda: wine(probe, 'status', '1').stdout.strip() == sheet_win):
        failures.append(f'the main window does not show the sheet: status reads '
                        f'{wine(probe, "status", "1").stdout.strip()!r}')
    screenshot(display, 'shown.png')
    time.sleep(0.5)
    sheet = Image.open(os.path.join(folder, sheets[0])).convert('RGB')
    sheet.save(os.path.join(out, 'sheet.png'))
    return failures + check_sheet(sheet)


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('contact sheet dialog test:', p)
    sys.exit(1 if problems else 0)
