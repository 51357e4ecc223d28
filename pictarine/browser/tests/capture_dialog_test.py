#!/usr/bin/env python3
"""Starts a copy of Pictarine under Wine, on a display of its own, and takes a
screen capture as a user does:

1. A click on the "Captures" tab and on its folder shows that page and
   lists the Captures folder; a click on the "Capture"
   tool button opens " Screen capture setup", whose screenshot is kept
   (dialog.png) and checked: over the main window, its texts drawn.
2. "&Ok" (the settings choose the hot key Ctrl+R, "Multiple capture", BMP and
   no "Hide Self") closes it and arms the key.
3. Ctrl+R, held down with xdotool over the main window, writes one
   "<ticks>.bmp" of the screen's size into the Captures folder; a second
   press writes a second file.

Every shot is kept in OUTDIR.

    capture_dialog_test.py OUTDIR WINE_RUNNER WINE_STATE PICTARINE_EXE PROBE_EXE
"""
import os
import re
import shutil
import subprocess
import sys
import time

from PIL import Image

out, runner, state, exe, probe = sys.argv[1:6]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

TITLE = ' Screen capture setup'
# Every wait ends as soon as what it waits for shows; the bound is for a
# machine whose few cores are busy with other tests.
LIMIT_S = 300


session = wine_screen.Session(out, runner, state, probe, LIMIT_S)
wine, probe_rect, wait_for, screenshot = session.wine, session.probe_rect, session.wait_for, session.screenshot


def xdotool(display, *args):
    subprocess.run(['xdotool', *args], env=dict(os.environ, DISPLAY=display), check=True)


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    program = os.path.join(out, 'program')
    os.makedirs(program)
    own_exe = os.path.join(program, 'Pictarine.exe')
    shutil.copy(exe, own_exe)
    with open(os.path.join(program, 'Pictarine.ini'), 'w') as f:
        f.write('[Startup]\r\nShowTips=0\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=740\r\n'
                '[ScreenCapture]\r\nMethod=Hotkey\r\nHotkey1=0\r\nHotkey2=28\r\nMulipleCapture=1\r\n'
                'HideSelf=0\r\nSaveFormat=Bmp\r\nTarget=Desktop\r\n')
    # The display of this test's own state comes up with its first program.
    wine(probe, 'bounds')
    display = session.display()
    proc = session.start(own_exe)
    try:
        return drive(display)
    finally:
        session.close(proc)


def captures_folder():
    """The Captures folder in the prefix's Documents folder, or None."""
    users = os.path.join(state, 'prefix', 'drive_c', 'users')
    for user in os.listdir(users):
        folder = os.path.join(users, user, 'Documents', 'Captures')
        if user != 'Public' and os.path.isdir(folder):
            return folder
    return None


def drive(display):
    main_bounds = wait_for(lambda: probe_rect('bounds'))
    if not main_bounds:
        return ['the main window did not show']
    tab = wait_for(lambda: probe_rect('tab', 'Captures'))
    if not tab:
        return ['the main window has no "Captures" tab']
    wine_screen.click_centre(display, tab)
    # The page's one folder, chosen, lists the Captures folder.
    node = (tab[0] + 40, tab[3] + 21)
    chosen = None
    for _ in range(3):
        wine_screen.click(display, *node)
        chosen = wait_for(lambda: wine(probe, 'folder').stdout.strip() == 'Captures', 60)
        if chosen:
            break
    if not chosen:
        return [f'a click on the Captures page\'s folder does not choose it: the tree reads '
                f'{wine(probe, "folder").stdout.strip()!r}']
    button = probe_rect('toolbutton', 'Capture')
    if not button:
        return ['the main tool bar has no "Capture" button']
    wine_screen.click_centre(display, button)
    dialog = wait_for(lambda: probe_rect('window', TITLE))
    if not dialog:
        return [f'the Capture tool button does not open "{TITLE}"']
    time.sleep(1)
    img = screenshot(display, 'dialog.png')
    failures = []
    left, top, right, bottom = dialog
    ml, mt, mw, mh = main_bounds
    if not (ml <= left and mt <= top and right <= ml + mw and bottom <= mt + mh):
        failures.append(f'the dialog at {dialog} is not over the main window at {main_bounds}')
    px = img.load()
    dark = sum(1 for y in range(max(0, top), min(img.size[1], bottom))
               for x in range(max(0, left), min(img.size[0], right)) if max(px[x, y]) < 80)
    if dark < 600:
        failures.append(f'the dialog shows only {dark} dark pixels: its texts are not drawn')

    ok = probe_rect('control', TITLE, '&Ok')
    if not ok:
        return failures + ['the dialog has no visible "&Ok"']
    wine_screen.click_centre(display, ok)
    if not wait_for(lambda: not probe_rect('window', TITLE)):
        return failures + ['the dialog stays open after "&Ok"']
    captures = captures_folder()
    if not captures:
        return failures + ['the prefix has no Documents\\Captures folder']
    before = set(os.listdir(captures))

    # Keys reach only Wine windows: the pointer over the main window, whose
    # X window then has the keys; held, so that the key state reads down.
    centre = ((ml + ml + mw) // 2, (mt + mt + mh) // 2)
    for press in range(2):
        xdotool(display, 'mousemove', str(centre[0]), str(centre[1]))
        xdotool(display, 'keydown', 'ctrl', 'keydown', 'r', 'sleep', '0.4', 'keyup', 'r', 'keyup', 'ctrl')
        new = wait_for(lambda: sorted(set(os.listdir(captures)) - before))
        if not new:
            return failures + [f'press {press + 1} of Ctrl+R writes nothing into {captures}']
        time.sleep(1)
        new = sorted(set(os.listdir(captures)) - before)
        if len(new) != 1 or not re.fullmatch(r'\d+\.bmp', new[0]):
            failures.append(f'press {press + 1} of Ctrl+R wrote {new}, not one "<ticks>.bmp"')
        before |= set(new)
        for name in new:
            size = Image.open(os.path.join(captures, name)).size
            if size != img.size:
                failures.append(f'the capture {name} is {size}, not the screen\'s {img.size}')
            shutil.copy(os.path.join(captures, name), os.path.join(out, f'capture{press + 1}.bmp'))
        screenshot(display, f'shown{press + 1}.png')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('capture dialog test:', p)
    sys.exit(1 if problems else 0)
