#!/usr/bin/env python3
"""The screen capture against ImageMagick's shot of the same screen, under
Wine on a 24-bit display of its own.

capture_probe.exe shows a window of known pixels and says where it lies; this
script shoots the whole screen with `import -window root`, then lets the probe
capture into "Captures été 截图" below a hidden folder ".hidden caps":

- the desktop equals the shot (`compare -metric AE` gives 0), and so do the
  window and its client area the shot's crops of them;
- with the cursor, the pixels that differ from the shot all lie in the
  cursor's box with its hot spot on the pointer, for the desktop and for the
  client area alike;
- at quality 40 the capture is a ".jpg" whose quality `identify` reads as 40;
- every capture is named by a tick count; twenty captures leave the GDI
  holders' counts as they were, and a thousand with the cursor the count of
  the process's objects in the system's GDI handle table (which must count
  five bitmaps made and deleted); without a foreground window nothing is
  written.

Every file is kept in OUTDIR.

    capture_screen_test.py OUTDIR WINE_RUNNER WINE_STATE PROBE_EXE
"""
import os
import re
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops

out, runner, state, probe = sys.argv[1:5]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

CAPTURES = os.path.join('.hidden caps', 'Captures été 截图')
# Every wait ends as soon as what it waits for shows; the bound is for a
# machine whose few cores are busy with other tests.
LIMIT_S = 300
session = wine_screen.Session(out, runner, state, probe, LIMIT_S)


def wait_for(what):
    return wine_screen.wait_for(what, LIMIT_S, pause=0.2)


def win_path(path):
    return 'Z:' + path.replace('/', '\\')


def unix_path(path):
    return path[2:].replace('\\', '/') if path.startswith('Z:') else path


def ae(a, b):
    """ImageMagick's count of the pixels that differ, or the error."""
    r = subprocess.run(['compare', '-metric', 'AE', a, b, 'null:'], capture_output=True, text=True)
    return r.stderr.strip()


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    captures = os.path.join(out, CAPTURES)
    os.makedirs(captures)
    signal = os.path.join(out, 'signal')
    os.makedirs(signal)
    proc = session.start(probe, win_path(captures), win_path(signal), log_name='probe.log')
    try:
        return drive(captures, signal, proc)
    finally:
        try:
            proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            proc.kill()


def read_lines(path):
    lines = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            key, _, rest = line.rstrip('\n').partition(' ')
            lines[key] = rest
    return lines


def drive(captures, signal, proc):
    ready = os.path.join(signal, 'ready.txt')
    if not wait_for(lambda: os.path.exists(ready) and os.path.getsize(ready) > 0):
        return ['the probe never showed its window']
    time.sleep(0.2)
    where = read_lines(ready)
    shot = os.path.join(out, 'shot.png')
    wine_screen.screenshot(session.display(), shot)
    open(os.path.join(signal, 'go.txt'), 'w').close()
    results_path = os.path.join(signal, 'results.txt')
    if not wait_for(lambda: os.path.exists(results_path) and proc.poll() is not None):
        return ['the probe did not finish its captures']
    results = read_lines(results_path)
    failures = []
    if where.get('foreground') != '1':
        failures.append('the pattern window was not the foreground window')

    files = {}
    for label in ('desktop', 'window', 'client', 'cursor', 'clientcursor', 'jpeg'):
        name = results.get(label, 'error (missing)')
        if name.startswith('error'):
            failures.append(f'{label}: {name}')
            continue
        path = unix_path(name)
        want = '.jpg' if label == 'jpeg' else '.bmp'
        base = os.path.basename(path)
        if os.path.dirname(path) != captures or not re.fullmatch(r'\d+' + re.escape(want), base):
            failures.append(f'{label}: written as {name}, not <ticks>{want} in the Captures folder')
        if not os.path.exists(path):
            failures.append(f'{label}: {path} does not exist')
            continue
        files[label] = path
    if failures:
        return failures

    wx, wy, ww, wh = (int(v) for v in where['window'].split())
    cx, cy, cw, ch = (int(v) for v in where['client'].split())
    crops = {}
    for label, (x, y, w, h) in (('window', (wx, wy, ww, wh)), ('client', (cx, cy, cw, ch))):
        crops[label] = os.path.join(out, f'{label}_expected.png')
        subprocess.run(['convert', shot, '-crop', f'{w}x{h}+{x}+{y}', '+repage', crops[label]], check=True)
    for label, expected in (('desktop', shot), ('window', crops['window']), ('client', crops['client'])):
        got = ae(files[label], expected)
        if got != '0':
            failures.append(f'{label}: {got} pixels differ from ImageMagick\'s shot')
    # The client area shows the pattern itself: an independent check of the crop.
    client = Image.open(files['client']).convert('RGB')
    px = client.load()
    for x, y in ((0, 0), (cw - 1, 0), (0, ch - 1), (cw // 3, ch // 2)):
        if px[x, y] != (x & 255, y & 255, 0x80):
            failures.append(f'client: pixel ({x},{y}) is {px[x, y]}, not the pattern\'s')

    # The cursor: only its box differs, with the hot spot on the pointer.
    px_, py_, hx, hy, cur_w, cur_h = (int(v) for v in results['pointer'].split())
    box = (px_ - hx, py_ - hy, px_ - hx + cur_w, py_ - hy + cur_h)
    shot_img = Image.open(shot).convert('RGB')
    for label, base, origin in (('cursor', shot_img, (0, 0)),
                                ('clientcursor', Image.open(crops['client']).convert('RGB'), (cx, cy))):
        got = Image.open(files[label]).convert('RGB')
        if got.size != base.size:
            failures.append(f'{label}: {got.size} instead of {base.size}')
            continue
        diff = ImageChops.difference(got, base).getbbox()
        if diff is None:
            failures.append(f'{label}: no cursor drawn')
            continue
        bbox = (diff[0] + origin[0], diff[1] + origin[1], diff[2] + origin[0], diff[3] + origin[1])
        if not (box[0] <= bbox[0] and box[1] <= bbox[1] and bbox[2] <= box[2] and bbox[3] <= box[3]):
            failures.append(f'{label}: pixels differ in {bbox}, outside the cursor box {box}')

    quality = subprocess.run(['identify', '-format', '%Q', files['jpeg']], capture_output=True, text=True)
    if quality.stdout.strip() != '40':
        failures.append(f'jpeg: identify reads quality {quality.stdout.strip()!r} {quality.stderr.strip()}')

    if results.get('gdi') != 'same':
        failures.append(f'twenty captures: the GDI counts {results.get("gdi")}')
    # The system's table of the process's GDI objects: it must count five
    # bitmaps made and none after they go, or it says nothing of a leak.
    if results.get('gdi_table_calibration') != '5 0':
        failures.append(f'the GDI handle table does not count five bitmaps made and deleted: '
                        f'{results.get("gdi_table_calibration")}')
    growth = results.get('gdi_table_growth', '?').split()
    if growth[0] != '0':
        failures.append(f'a thousand captures with the cursor leave {growth[0]} more GDI objects '
                        f'(of {growth[-1]})')
    if results.get('foreground_after_close') == '0':
        if not results.get('noforeground', '').startswith('error There is no active window to capture'):
            failures.append(f'without a foreground window: {results.get("noforeground")}')
    written = sorted(os.listdir(captures))
    if len(written) != 6:
        failures.append(f'the Captures folder holds {written}, not the six captures')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('capture screen test:', p)
    sys.exit(1 if problems else 0)
