#!/usr/bin/env python3
"""Starts a copy of Pictarine under Wine, on a display of its own, and takes a
screen capture as a user does:

1. The user's Documents folder is one of the test's own, named outside
   ASCII with spaces below a hidden folder; its Captures folder holds one
   picture before the start. A click on the "Captures" tab and on its
   folder's node shows that page and lists the folder: the status bar counts
   that picture. A click on the "Capture" tool button opens " Screen
   capture setup", whose screenshot is kept (dialog.png) and checked: over
   the main window, its texts drawn.
2. "&Ok" (the settings choose the hot key Ctrl+R, "Multiple capture", BMP and
   no "Hide Self") closes it and arms the key.
3. Ctrl+R, held down with xdotool over the main window, writes one
   "<ticks>.bmp" of the screen's size into the Captures folder; a second
   press writes a second file. After each the Captures page lists its folder
   again, the new file counted, and the capture becomes the current file
   (named in the status bar); the screen is kept (shown1.png, shown2.png).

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
DOCUMENTS = os.path.join(os.path.abspath(out), '.hidden docs', 'Documents été 截图')
SHELL_FOLDERS = 'HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders'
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
    # The user's Documents folder is the test's own: a Unicode .reg file
    # carries its name whatever the locale.
    os.makedirs(os.path.join(DOCUMENTS, 'Captures'))
    Image.new('RGB', (8, 6), (200, 40, 40)).save(os.path.join(DOCUMENTS, 'Captures', 'été 截图.bmp'))
    reg = os.path.join(out, 'documents.reg')
    with open(reg, 'w', encoding='utf-16', newline='') as f:
        f.write('Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"Personal"="%s"\r\n'
                % (SHELL_FOLDERS, windows_path(DOCUMENTS).replace('\\', '\\\\')))
    wine('reg', 'import', windows_path(reg))
    display = session.display()
    proc = session.start(own_exe)
    try:
        return drive(display)
    finally:
        session.close(proc)


def windows_path(path):
    """Wine's Z: drive is the root of the file system."""
    return 'Z:' + path.replace('/', '\\')


def images_in(folder):
    return sorted(n for n in os.listdir(folder) if n.lower().endswith('.bmp'))


def status(panel):
    return wine(probe, 'status', str(panel)).stdout.strip()


def drive(display):
    # The window shows before it takes its size: its bounds count once sized.
    main_bounds = wait_for(lambda: (lambda b: b if b and b[2] > 0 and b[3] > 0 else None)(probe_rect('bounds')))
    if not main_bounds:
        return ['the main window did not show']
    tab = wait_for(lambda: probe_rect('tab', 'Captures'))
    if not tab:
        return ['the main window has no "Captures" tab']
    wine_screen.click_centre(display, tab)
    # The page's one folder, its node clicked, is chosen and listed.
    captures = os.path.join(DOCUMENTS, 'Captures')
    node = wait_for(lambda: probe_rect('node', 'Captures'), 60)
    if not node:
        return ['the Captures page shows no "Captures" node']
    wine_screen.click_centre(display, node)
    if not wait_for(lambda: wine(probe, 'folder').stdout.strip() == 'Captures', 60):
        return [f'a click on the Captures page\'s folder does not choose it: the tree reads '
                f'{wine(probe, "folder").stdout.strip()!r}']
    if not wait_for(lambda: status(0).startswith('Total 1 images'), 60):
        return [f'the chosen Captures folder holding one picture lists as {status(0)!r}']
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
        # The Captures page is active: it lists its folder again and the new
        # capture becomes the current file, named in the status bar.
        summary = f'Total {len(images_in(captures))} images'
        listed = wait_for(lambda: status(0).startswith(summary), 30)
        current = wait_for(lambda: status(1).split('\\')[-1] == new[-1], 30)
        screenshot(display, f'shown{press + 1}.png')
        if not listed:
            failures.append(f'after press {press + 1} the status bar reads {status(0)!r}, not {summary!r}')
        if not current:
            failures.append(f'after press {press + 1} the current file is {status(1)!r}, '
                            f'not the capture {new[-1]!r}')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('capture dialog test:', p)
    sys.exit(1 if problems else 0)
