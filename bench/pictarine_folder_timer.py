#!/usr/bin/env python3
"""Times the real Pictarine on a folder from the screen: runs
pictarine_folder_bench.exe (which starts the program and types the folder
into its address box when told), reads the program's window every few
milliseconds from the X display and prints, in ms from the folder's
selection:

  first_screen  the first reading whose window (the status bar left out)
                already looks as it does at the end
  total         the first reading after the progress bar was seen in the
                status bar where it is gone again: the last thumbnail made

then the program's peak memory as the driver prints it.

    pictarine_folder_timer.py DISPLAY "<wine runner>" BENCH_EXE PICTARINE_EXE EMPTY FOLDER
"""
import os
import subprocess
import sys
import tempfile
import time

from PIL import ImageChops, ImageGrab

PROGRESS_BAR = (0, 0, 128)  # the browser's progress bar colour
BLOCK = 16                  # the side of a block of a reading's signature
TOLERANCE = 6               # per channel, for a block to count as unchanged
CHANGED_ALLOWED = 2         # a caret's blink, not a thumbnail (about 40 blocks)
LIMIT_S = 600


def windows_path(runner, path):
    """The Windows path Wine gives a Unix path."""
    return subprocess.run(runner.split() + ['winepath', '-w', path], check=True, capture_output=True,
                          text=True).stdout.strip()


def main():
    display, runner, bench, exe, empty, folder = sys.argv[1:7]
    signals = tempfile.mkdtemp()
    paths = [windows_path(runner, p) for p in (exe, empty, folder, signals)]
    driver = subprocess.Popen(runner.split() + [bench, *paths], stdout=subprocess.PIPE, text=True)
    try:
        window = os.path.join(signals, 'window.txt')
        start = time.monotonic()
        while not os.path.exists(window):
            if driver.poll() is not None or time.monotonic() - start > 180:
                sys.exit('the program showed no window')
            time.sleep(0.05)
        with open(window) as f:
            left, top, right, bottom, status_top, status_bottom = map(int, f.read().split())
        left, top = max(left, 0), max(top, 0)
        look_box = (left, top, right, status_top)
        status_row = (status_top + status_bottom) // 2 - top

        def read():
            shot = ImageGrab.grab(bbox=(left, top, right, status_bottom), xdisplay=display).convert('RGB')
            row = shot.crop((0, status_row, shot.width, status_row + 1))
            bar = any(c == PROGRESS_BAR for _, c in row.getcolors(1 << 16) or [])
            look = shot.crop((0, 0, look_box[2] - left, look_box[3] - top)).reduce(BLOCK)
            return bar, look

        def same(a, b):
            diff = ImageChops.difference(a, b).getdata()
            return sum(1 for p in diff if max(p) > TOLERANCE) <= CHANGED_ALLOWED

        # Settled: unchanged for a second.
        _, before = read()
        still = time.monotonic()
        while time.monotonic() - still < 1.0:
            time.sleep(0.1)
            _, look = read()
            if not same(look, before):
                before, still = look, time.monotonic()

        open(os.path.join(signals, 'go'), 'w').close()
        chosen = time.monotonic()
        readings = []
        seen, end = False, None
        while time.monotonic() - chosen < LIMIT_S:
            bar, look = read()
            t = (time.monotonic() - chosen) * 1000
            readings.append((t, look))
            if bar:
                seen = True
            elif seen:
                end = t
                break
            elif len(readings) > 1 and t - readings[0][0] > 5000 and all(
                    same(look, r[1]) for r in readings[-20:]):
                end = t  # done before a bar was ever read
                break
        if end is None:
            sys.exit('the progress bar did not go within %d s' % LIMIT_S)
        time.sleep(0.5)
        _, final = read()
        first = next(t for t, look in readings if same(look, final))
        open(os.path.join(signals, 'done'), 'w').close()
        memory = driver.communicate(timeout=60)[0]
        print('first_screen %.1f\ntotal %.1f\nreadings %d' % (first, end, len(readings)))
        sys.stdout.write(memory.replace('\r', ''))
    finally:
        open(os.path.join(signals, 'done'), 'w').close()
        if driver.poll() is None:
            driver.wait(timeout=60)


main()
