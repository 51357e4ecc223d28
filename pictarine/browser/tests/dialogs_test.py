#!/usr/bin/env python3
"""Starts a copy of Pictarine under Wine, on a display of its own, with tips
at start-up switched on, on a folder "Tirages été 图片" below a hidden folder
".hidden prints" holding three pictures named in Latin-1, Chinese and with a
space, and drives the small dialogs as a user does, with the mouse:

1. "Did you know?" opens by itself once the main window shows; its
   screenshot is kept (tips.png) and checked (the heading picture and a
   bold tip drawn); "Close" closes it.
2. The "About" tool button opens "About" (about.png: the logo with its three
   prints and the links drawn over it); "OK" closes it.
3. A click and two Ctrl-clicks select the three pictures, "4R" and "+" twice mark two 4R copies
   of each, "6R" and "+" one 6R copy; the "Export" tool button opens "Photo
   exporting setup" (export.png); a click on the folder "Lab prints été",
   made in the prefix's Desktop folder so that it shows at the tree's first
   level, and "&Ok" write "For PhotoStudio\\4R-2" and "For PhotoStudio\\6R-1"
   there, each holding the three pictures byte for byte.
4. " Options", which no control shows, opens through the hidden Options
   button's command sent by the window probe (options.png); "&Ok" closes it.

Every picture made and shot is kept in OUTDIR.

    dialogs_test.py OUTDIR WINE_RUNNER WINE_STATE PICTARINE_EXE PROBE_EXE
"""
import filecmp
import glob
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

out, runner, state, exe, probe = sys.argv[1:6]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

FOLDER = os.path.join('.hidden prints', 'Tirages été 图片')
PICTURES = [('blue sky.bmp', (40, 70, 210)), ('café rouge.bmp', (200, 30, 30)), ('图片 绿.bmp', (30, 160, 60))]
EXPORT_FOLDER = 'Lab prints été'
CAPTION = (255, 255, 220)        # the cells' file-name band
TIPS_BACK = (248, 240, 192)      # the tips heading's background
BULB = (240, 208, 32)            # its bulb
LOGO_PRINTS = [(192, 80, 48), (48, 160, 80), (224, 176, 32)]
# Every wait ends as soon as what it waits for shows; the bound is for a
# machine whose few cores are busy with other tests.
LIMIT_S = 300


session = wine_screen.Session(out, runner, state, probe, LIMIT_S)
wine, probe_rect, wait_for, screenshot = session.wine, session.probe_rect, session.wait_for, session.screenshot
click_centre = wine_screen.click_centre


def count_in(img, rect, colours):
    """How many pixels of rect show each of colours."""
    px = img.load()
    counts = dict.fromkeys(colours, 0)
    left, top, right, bottom = rect
    for y in range(max(0, top), min(img.size[1], bottom)):
        for x in range(max(0, left), min(img.size[0], right)):
            if px[x, y] in counts:
                counts[px[x, y]] += 1
    return counts


def dark_pixels(img, rect):
    px = img.load()
    left, top, right, bottom = rect
    return sum(1 for y in range(max(0, top), min(img.size[1], bottom))
               for x in range(max(0, left), min(img.size[0], right)) if max(px[x, y]) < 80)


def cells(display):
    """The thumbnail cells' file-name bands along their top row: (left,
    right, top) each, left to right, once as many as there are pictures."""
    runs = wine_screen.top_row_runs(screenshot(display, 'listed.png'), CAPTION)
    return runs if len(runs) == len(PICTURES) else None


def open_dialog(display, title, opener):
    """Clicks the tool button opener (a caption) and waits for the window."""
    button = probe_rect('toolbutton', opener)
    if not button:
        return None, f'no "{opener}" tool button'
    click_centre(display, button)
    dialog = wait_for(lambda: probe_rect('window', title))
    if not dialog:
        return None, f'the "{opener}" tool button does not open "{title}"'
    time.sleep(1)
    return dialog, None


def close_with(display, title, button):
    rect = probe_rect('control', title, button)
    if not rect:
        return [f'"{title}" has no visible "{button}"']
    click_centre(display, rect)
    if not wait_for(lambda: not probe_rect('window', title)):
        return [f'"{button}" does not close "{title}"']
    return []


def desktop_folder():
    """The prefix's Desktop folder, as the shell's tree shows it first."""
    for path in sorted(glob.glob(os.path.join(state, 'prefix', 'drive_c', 'users', '*', 'Desktop'))):
        if os.sep + 'Public' + os.sep not in path:
            return os.path.realpath(path)
    return None


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    program = os.path.join(out, 'program')
    os.makedirs(program)
    own_exe = os.path.join(program, 'Pictarine.exe')
    shutil.copy(exe, own_exe)
    with open(os.path.join(program, 'Pictarine.ini'), 'w') as f:
        f.write('[Startup]\r\nShowTips=1\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=740\r\n'
                '[Sub]\r\nWidth=360\r\n')
    folder = os.path.join(out, FOLDER)
    os.makedirs(folder)
    for i, (name, colour) in enumerate(PICTURES):
        Image.new('RGB', (64 + i, 48), colour).save(os.path.join(folder, name))
    winfolder = 'Z:' + folder.replace('/', '\\')

    # The display and prefix of this test's own state come up with its first
    # program.
    wine(probe, 'bounds')
    display = session.display()
    desktop = desktop_folder()
    if not desktop:
        return ['the prefix has no Desktop folder']
    target = os.path.join(desktop, EXPORT_FOLDER)
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    proc = session.start(own_exe, winfolder)
    try:
        return drive(display, folder, target)
    finally:
        session.close(proc)


def drive(display, folder, target):
    failures = []
    # ---- the tips, by themselves once the main window shows.
    tips = wait_for(lambda: probe_rect('window', 'Did you know?'))
    if not tips:
        return ['"Did you know?" does not open at the start']
    time.sleep(1)
    img = screenshot(display, 'tips.png')
    counts = count_in(img, tips, [TIPS_BACK, BULB])
    if counts[TIPS_BACK] < 300 * 30 or counts[BULB] < 200:
        failures.append(f'the tips heading is not drawn: {counts}')
    if dark_pixels(img, tips) < 800:
        failures.append('the tips dialog shows too few dark pixels: its tip is not drawn')
    failures += close_with(display, 'Did you know?', 'Close')

    # ---- about, from its tool button.
    bands = wait_for(lambda: cells(display))
    if not bands:
        return failures + ['the three thumbnail cells did not appear']
    about, problem = open_dialog(display, 'About', 'About')
    if not about:
        return failures + [problem]
    img = screenshot(display, 'about.png')
    counts = count_in(img, about, LOGO_PRINTS)
    # The two prints behind show a part of their 44 x 26 faces.
    if min(counts.values()) < 400 or counts[LOGO_PRINTS[2]] < 44 * 26:
        failures.append(f'the about box does not show the logo\'s prints: {counts}')
    failures += close_with(display, 'About', 'OK')

    # ---- copies marked with the size buttons and "+", then the export.
    # The first cell's picture, then the others with Ctrl held.
    for i, band in enumerate(bands):
        wine_screen.click(display, (band[0] + band[1]) // 2, band[2] - 30, ctrl=i > 0)
        time.sleep(0.5)
    for size, presses in (('4R', 2), ('6R', 1)):
        button = probe_rect('toolbutton', size)
        plus = probe_rect('toolbutton', '+')
        if not button or not plus:
            return failures + [f'no "{size}" or "+" button on the print-size bar']
        click_centre(display, button)
        time.sleep(0.3)
        for _ in range(presses):
            click_centre(display, plus)
            time.sleep(0.3)
    screenshot(display, 'marked.png')
    export, problem = open_dialog(display, 'Photo exporting setup', 'Export')
    if not export:
        return failures + [problem]
    # The desktop, the tree's root, is chosen with a click and opened with
    # the right arrow key.
    desktop = wait_for(lambda: probe_rect('treeitem', 'Photo exporting setup', 'Desktop'))
    if not desktop:
        screenshot(display, 'export.png')
        return failures + ['the export tree does not show the desktop']
    if not probe_rect('treeitem', 'Photo exporting setup', EXPORT_FOLDER):
        click_centre(display, desktop)
        time.sleep(0.5)
        subprocess.run(['xdotool', 'key', 'Right'], env=dict(os.environ, DISPLAY=display), check=True)
    item = wait_for(lambda: probe_rect('treeitem', 'Photo exporting setup', EXPORT_FOLDER))
    if not item:
        screenshot(display, 'export.png')
        return failures + [f'the export tree does not show "{EXPORT_FOLDER}" at its first level']
    click_centre(display, item)
    time.sleep(0.5)
    screenshot(display, 'export.png')
    failures += close_with(display, 'Photo exporting setup', '&Ok')
    expected = {os.path.join('For PhotoStudio', sub, name) for sub in ('4R-2', '6R-1') for name, _ in PICTURES}

    def written():
        found = set()
        for root, _, files in os.walk(target):
            found |= {os.path.relpath(os.path.join(root, f), target) for f in files}
        return found if found == expected else None
    found = wait_for(written)
    if not found:
        failures.append(f'the export wrote {sorted(written() or [])}, not {sorted(expected)}')
    else:
        for name in sorted(expected):
            if not filecmp.cmp(os.path.join(target, name), os.path.join(folder, os.path.basename(name)),
                               shallow=False):
                failures.append(f'{name} differs from its picture')

    # ---- options, through the hidden button's command.
    if wine(probe, 'command', 'Options').returncode != 0:
        return failures + ['the main tool bar has no Options button']
    options = wait_for(lambda: probe_rect('window', ' Options'))
    if not options:
        return failures + ['the Options command does not open " Options"']
    time.sleep(1)
    screenshot(display, 'options.png')
    failures += close_with(display, ' Options', '&Ok')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('dialogs test:', p)
    sys.exit(1 if problems else 0)
