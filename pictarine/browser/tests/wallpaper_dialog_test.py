#!/usr/bin/env python3
"""Starts a copy of Pictarine under Wine on a 1024 x 768 display, on a folder
"Fond écran 壁纸" holding one picture "café 壁纸.bmp" that ImageMagick draws,
and sets it as the desktop wallpaper through the wallpaper dialog as a user
does, with the mouse:

1. A click on the picture's cell makes it the current file; a click on the
   "Wallpaper" tool button opens "Wallpaper setup", whose screenshot is kept
   (dialog.png) and checked: inside the main window, its six colour panels in
   the settings' default colours, its texts drawn.
2. "Tiled", "Rightdown" and "&Ok", "Calendar" being checked: the prefix's
   Windows folder gets "Pictarine Wallpaper.bmp", registered centred
   (`wine reg query`), which check_calendar_wallpaper.py's compare() finds
   equal to its own composition of the picture, tiled, with today's calendar
   at every pixel no text can reach.
3. The dialog again, "Calendar" unchecked, "&Ok": the bitmap is the picture
   itself, registered tiled, WallpaperStyle left as it was.

Every picture made and shot is kept in OUTDIR.

    wallpaper_dialog_test.py OUTDIR WINE_RUNNER WINE_STATE PICTARINE_EXE PROBE_EXE CHECKER_DIR

CHECKER_DIR holds check_calendar_wallpaper.py; WINE_STATE's display must be
1024 x 768.
"""
import datetime
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

out, runner, state, exe, probe, checker = sys.argv[1:7]
sys.path.insert(0, checker)
from check_calendar_wallpaper import SCREEN, compare  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

FOLDER = 'Fond écran 壁纸'
PICTURE = 'café 壁纸.bmp'
TITLE = 'Wallpaper setup'
CAPTION = (255, 255, 220)      # the cells' file-name band, 0xDCFFFF
DESKTOP_KEY = r'HKCU\Control Panel\Desktop'
# [Wallpaper]'s default colours in the painter's order (working day, weekend,
# reserved, today, today's background, the days', the title's), as 0xBBGGRR.
COLOURS = [0x008000, 0x0000FF, 0xFFFFFF, 0xFF0000, 0xCCDDCC, 0xCCCCCC, 0xCCCCCC]
# The six panels as the screen shows them, with how many panels have each.
PANEL_RGB = {(0, 128, 0): 1, (255, 0, 0): 1, (0, 0, 255): 1, (204, 221, 204): 1, (204, 204, 204): 2}
# Every wait ends as soon as what it waits for shows; the bound is for a
# machine whose few cores are busy with other tests.
LIMIT_S = 300


session = wine_screen.Session(out, runner, state, probe, LIMIT_S)
wine, probe_rect, wait_for, screenshot = session.wine, session.probe_rect, session.wait_for, session.screenshot
click, click_centre = wine_screen.click, wine_screen.click_centre


def click_control(display, text, radio=False):
    """Clicks a control of the dialog by its text: a check or radio button on
    its box, anything else at its centre."""
    r = wait_for(lambda: probe_rect('control', TITLE, text))
    if not r:
        return f'the dialog has no visible control "{text}"'
    x = r[0] + 6 if radio else (r[0] + r[2]) // 2
    click(display, x, (r[1] + r[3]) // 2)
    return None


def desktop_values():
    r = wine('reg', 'query', DESKTOP_KEY)
    values = {}
    for line in r.stdout.replace('\r', '').splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] == 'REG_SZ':
            values[parts[0]] = parts[2]
        elif len(parts) == 2 and parts[1] == 'REG_SZ':
            values[parts[0]] = ''
    return values


def set_desktop(values):
    """Sets the desktop's values in one run of reg.exe."""
    reg = os.path.join(out, 'desktop.reg')
    with open(reg, 'w', newline='') as f:
        f.write('REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n')
        for name, value in values.items():
            f.write('"%s"="%s"\r\n' % (name, value.replace('\\', '\\\\')))
    wine('reg', 'import', 'Z:' + reg.replace('/', '\\'))


def open_dialog(display):
    """Clicks the Wallpaper tool button; the dialog's rectangle, or None."""
    button = probe_rect('toolbutton', 'Wallpaper')
    if not button:
        return None
    click_centre(display, button)
    return wait_for(lambda: probe_rect('window', TITLE))


def check_dialog(img, dialog, main):
    """The dialog's screenshot: within the main window, each colour panel's
    colour in a panel-sized patch, and its texts drawn."""
    failures = []
    left, top, right, bottom = dialog
    if not (main[0] <= left and main[1] <= top and right <= main[0] + main[2] and bottom <= main[1] + main[3]):
        failures.append(f'the dialog at {dialog} is not over the main window at {main}')
    px = img.load()
    counts = {}
    dark = 0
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


def wait_for_wallpaper(path, before):
    """The bitmap once written and registered (the registry's Wallpaper
    changed from before)."""
    def ready():
        if not os.path.exists(path):
            return None
        values = desktop_values()
        return values if values.get('Wallpaper') != before else None
    return wait_for(ready)


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    # The program's own copy, so that it reads no settings file another
    # test left beside the build's.
    program = os.path.join(out, 'program')
    os.makedirs(program)
    own_exe = os.path.join(program, 'Pictarine.exe')
    shutil.copy(exe, own_exe)
    with open(os.path.join(program, 'Pictarine.ini'), 'w') as f:
        f.write('[Startup]\r\nShowTips=0\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=740\r\n'
                '[Sub]\r\nWidth=360\r\n')
    folder = os.path.join(out, FOLDER)
    os.makedirs(folder)
    picture_path = os.path.join(folder, PICTURE)
    subprocess.run(['/usr/bin/convert-im6.q16', '-seed', '41', '-size', '120x90', 'plasma:gold-navy', '-depth', '8',
                    '-type', 'TrueColor', 'bmp3:' + picture_path], check=True)
    picture = Image.open(picture_path).convert('RGB')
    # Wine's Z: drive is the root of the file system.
    winfolder = 'Z:' + folder.replace('/', '\\')

    display = session.display()
    # The prefix's Windows folder, C:\windows.
    wallpaper_win = 'C:\\windows\\Pictarine Wallpaper.bmp'
    wallpaper = os.path.join(state, 'prefix', 'drive_c', 'windows', 'Pictarine Wallpaper.bmp')
    if os.path.exists(wallpaper):
        os.remove(wallpaper)
    set_desktop({'Wallpaper': r'C:\before.bmp', 'TileWallpaper': '7', 'WallpaperStyle': '7'})

    proc = session.start(own_exe, winfolder)
    try:
        return drive(display, picture, winfolder, wallpaper, wallpaper_win)
    finally:
        session.close(proc)


def drive(display, picture, winfolder, wallpaper, wallpaper_win):
    # The picture's cell: its file-name band, the cell's picture above it.
    def band():
        img = screenshot(display, 'listed.png')
        px = img.load()
        spots = [(x, y) for y in range(0, img.size[1], 2) for x in range(0, img.size[0], 2) if px[x, y] == CAPTION]
        if len(spots) < 100:
            return None
        return min(x for x, _ in spots), min(y for _, y in spots), max(x for x, _ in spots)
    cell = wait_for(band)
    if not cell:
        return ['no thumbnail cell appeared']
    target = winfolder + '\\' + PICTURE
    shown = None
    for _ in range(3):
        click(display, (cell[0] + cell[2]) // 2, cell[1] - 30)
        shown = wait_for(lambda: wine(probe, 'status', '1').stdout.strip() == target, 60)
        if shown:
            break
    if not shown:
        return [f'a click on the cell does not make {target} current: status reads '
                f'{wine(probe, "status", "1").stdout.strip()!r}']
    main_bounds = tuple(int(v) for v in wine(probe, 'bounds').stdout.split())

    # 1. The dialog from the tool button.
    dialog = open_dialog(display)
    if not dialog:
        return ['the Wallpaper tool button does not open "Wallpaper setup"']
    time.sleep(1)
    failures = check_dialog(screenshot(display, 'dialog.png'), dialog, main_bounds)

    # 2. With the calendar at Rightdown, tiled.
    for text, radio in (('Tiled', True), ('Rightdown', True)):
        problem = click_control(display, text, radio)
        if problem:
            return failures + [problem]
    time.sleep(0.5)
    screenshot(display, 'dialog-chosen.png')
    problem = click_control(display, '&Ok')
    if problem:
        return failures + [problem]
    values = wait_for_wallpaper(wallpaper, r'C:\before.bmp')
    if not values:
        return failures + [f'"&Ok" wrote no wallpaper: {desktop_values()}']
    today = datetime.date.today()
    if not wait_for(lambda: not probe_rect('window', TITLE)):
        failures.append('the dialog stays open after "&Ok"')
    want = {'Wallpaper': wallpaper_win, 'TileWallpaper': '0', 'WallpaperStyle': '0'}
    for name, value in want.items():
        if values.get(name) != value:
            failures.append(f'with the calendar, {name} reads {values.get(name)!r}, expected {value!r}')
    time.sleep(0.5)  # the file is complete once registered; read it whole
    got = Image.open(wallpaper).convert('RGB')
    got.save(os.path.join(out, 'calendar-wallpaper.png'))
    failures += ['calendar wallpaper: ' + p for p in
                 compare(got, picture, SCREEN, 0, 3, 1, (today.year, today.month, today.day), (20, 50), COLOURS)]

    # 3. Without the calendar: the picture itself, tiled.
    os.remove(wallpaper)
    set_desktop({'Wallpaper': r'C:\before.bmp', 'WallpaperStyle': '7'})
    if not open_dialog(display):
        return failures + ['the Wallpaper tool button does not open the dialog a second time']
    for text in ('Calendar', '&Ok'):
        problem = click_control(display, text)
        if problem:
            return failures + [problem]
    values = wait_for_wallpaper(wallpaper, r'C:\before.bmp')
    if not values:
        return failures + [f'"&Ok" without the calendar wrote no wallpaper: {desktop_values()}']
    want = {'Wallpaper': wallpaper_win, 'TileWallpaper': '1', 'WallpaperStyle': '7'}
    for name, value in want.items():
        if values.get(name) != value:
            failures.append(f'without the calendar, {name} reads {values.get(name)!r}, expected {value!r}')
    time.sleep(0.5)
    plain = Image.open(wallpaper).convert('RGB')
    if plain.size != picture.size or list(plain.getdata()) != list(picture.getdata()):
        failures.append(f'without the calendar the bitmap ({plain.size}) is not the picture ({picture.size})')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('wallpaper dialog test:', p)
    sys.exit(1 if problems else 0)
