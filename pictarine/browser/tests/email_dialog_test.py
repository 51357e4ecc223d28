#!/usr/bin/env python3
"""Starts a copy of Pictarine under Wine, on a display of its own, with the
recording MAPI library beside it as mapi32.dll (and the prefix told to load
it rather than Wine's own), on a folder "Courriel été 图片" below a hidden
folder ".hidden mail" holding two pictures named in Latin-1 and Chinese with
spaces, and sends them by e-mail as a user does, with the mouse:

1. A click on the first picture's cell and a Ctrl-click on the second select
   them; a click on the "EMail" tool button opens "Image sharing setup",
   whose screenshot is kept (dialog.png) and checked: over the main window,
   its texts drawn.
2. "&Ok" (the settings keep the originals) closes the dialog and hands the
   mail client one message: flags 11 with the program's window, no
   recipient, subject or text, both pictures attached from their own folder
   (as the code page spells their paths), each named by its own name where
   the code page spells it, else by its path's file part.

Every picture made and shot is kept in OUTDIR.

    email_dialog_test.py OUTDIR WINE_RUNNER WINE_STATE PICTARINE_EXE PROBE_EXE RECORDER_DLL
"""
import os
import shutil
import sys
import time

from PIL import Image

out, runner, state, exe, probe, recorder = sys.argv[1:7]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402
import browser_screen  # noqa: E402

FOLDER = os.path.join('.hidden mail', 'Courriel été 图片')
PICTURES = [('café crème.bmp', (200, 30, 30)), ('图片 绿.bmp', (30, 160, 60))]
TITLE = 'Image sharing setup'
CAPTION = (255, 255, 220)      # the cells' file-name band, 0xDCFFFF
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
    dark = sum(1 for y in range(max(0, top), min(img.size[1], bottom))
               for x in range(max(0, left), min(img.size[0], right)) if max(px[x, y]) < 80)
    # Two radio captions, four lines of the note, "Quality" and two buttons.
    if dark < 1500:
        failures.append(f'the dialog shows only {dark} dark pixels: its texts are not drawn')
    return failures


def unix_path(windows_path):
    """The Unix path of a Windows path as winepath reads it, or ''."""
    r = wine('winepath', '-u', windows_path)
    return r.stdout.strip() if r.returncode == 0 else ''


def check_message(lines, folder):
    """What is wrong with the one message recorded."""
    failures = []
    if len(lines) != 1 + len(PICTURES) + 2:
        return [f'the message is not the flags, {len(PICTURES)} attachments, a subject and a text: {lines}']
    if lines[0] != 'message flags=11 window=1':
        failures.append(f'the message was sent with "{lines[0]}", not flags 11 and the program\'s window')
    if any(line.startswith('recipient') for line in lines):
        failures.append('the message has a recipient')
    if lines[-2:] != ['subject=(null)', 'note=(null)']:
        failures.append(f'the message has a subject or a text: {lines[-2:]}')
    head = 'attachment position=-1 path='
    for line, (name, _) in zip(lines[1:], PICTURES):
        if not line.startswith(head) or ' file=' not in line:
            failures.append(f'{name}: not an attachment placed nowhere: {line!r}')
            continue
        path, _, part = line[len(head):].rpartition(' file=')
        # The picture's own name where the code page spells it, else the
        # file part of the path sent.
        try:
            name.encode('cp1252')
            want = name
        except UnicodeEncodeError:
            want = path.rsplit('\\', 1)[-1]
        if part != want:
            failures.append(f'{name}: the attachment is named {part!r}, not {want!r}')
        found = unix_path(path)
        if not found or not os.path.exists(found) or not os.path.samefile(found, os.path.join(folder, name)):
            failures.append(f'{name}: the path {path!r} leads to {found!r}, not to the picture')
    return failures


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    program = os.path.join(out, 'program')
    os.makedirs(program)
    own_exe = os.path.join(program, 'Pictarine.exe')
    shutil.copy(exe, own_exe)
    shutil.copy(recorder, os.path.join(program, 'mapi32.dll'))
    record = os.path.join(program, 'mapi_messages.txt')
    with open(os.path.join(program, 'Pictarine.ini'), 'w') as f:
        f.write('[Startup]\r\nShowTips=0\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=740\r\n'
                '[Sub]\r\nWidth=360\r\n[EMail]\r\nSendOriginal=1\r\nSaveQuality=90\r\n')
    folder = os.path.join(out, FOLDER)
    os.makedirs(folder)
    for name, colour in PICTURES:
        Image.new('RGB', (64, 48), colour).save(os.path.join(folder, name))
    winfolder = 'Z:' + folder.replace('/', '\\')

    # Wine loads its own MAPI32 unless the program's overrides name the
    # library beside it first. The display of this test's own state comes up
    # with its first program.
    r = wine('reg', 'add', 'HKCU\\Software\\Wine\\AppDefaults\\Pictarine.exe\\DllOverrides', '/v', 'mapi32',
             '/d', 'native,builtin', '/f')
    if r.returncode != 0:
        return [f'the override of mapi32 could not be set: {r.stdout} {r.stderr}']
    display = session.display()
    proc = session.start(own_exe, winfolder)
    try:
        return drive(display, folder, winfolder, record)
    finally:
        session.close(proc)


def drive(display, folder, winfolder, record):
    # The first cell's picture, then the other with Ctrl held.
    target = winfolder + '\\' + PICTURES[0][0]
    failures, main_bounds, dialog = browser_screen.select_and_open(
        session, display, lambda: cells(display), 'the two thumbnail cells did not appear', target, 15,
        'EMail', TITLE, 20)
    if failures:
        return failures
    time.sleep(1)
    failures = check_dialog(screenshot(display, 'dialog.png'), dialog, main_bounds)

    ok = probe_rect('control', TITLE, '&Ok')
    if not ok:
        return failures + ['the dialog has no visible "&Ok"']
    click_centre(display, ok)

    def recorded():
        if not os.path.exists(record):
            return None
        text = open(record, 'rb').read().decode('cp1252', errors='replace')
        return text if text.endswith('end\n') else None
    text = wait_for(recorded, 30)
    if not wait_for(lambda: not probe_rect('window', TITLE), 10):
        failures.append('the dialog stays open after "&Ok"')
    screenshot(display, 'sent.png')
    if not text:
        return failures + ['"&Ok" handed the recorder beside the program no message']
    messages = [m.strip('\n').split('\n') for m in text.split('end\n') if m.strip()]
    if len(messages) != 1:
        return failures + [f'"&Ok" sent {len(messages)} messages, not one: {messages}']
    return failures + check_message(messages[0], folder)


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('e-mail dialog test:', p)
    sys.exit(1 if problems else 0)
