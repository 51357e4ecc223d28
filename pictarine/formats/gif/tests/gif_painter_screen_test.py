#!/usr/bin/env python3
"""Runs the painter's screen probe under Wine and checks the screen as X shows
it: the form's client area must hold, pixel for pixel, frame 3 of the
animation as the probe's own compositor makes it, after a threaded painter
was stopped from its OnPaintFrameDone at frame 3.

    gif_painter_screen_test.py OUTDIR WINE_RUNNER WINE_STATE PROBE_EXE
"""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

out, runner, state, probe = sys.argv[1:5]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

W, H = 120, 80
session = wine_screen.Session(out, runner, state, probe, 60)


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    display = session.display()
    winout = session.wine('winepath', '-w', out).stdout.strip()
    proc = session.start(probe, winout, log_name='probe.log')
    try:
        ready = os.path.join(out, 'ready')
        deadline = time.time() + 60
        while not os.path.exists(ready):
            if proc.poll() is not None or time.time() > deadline:
                return ['the probe gave no picture (see probe.log)']
            time.sleep(0.2)
        x, y = (int(v) for v in open(ready).read().split())
        shot = os.path.join(out, 'screen.png')
        img = wine_screen.screenshot(display, shot)
        got = img.crop((x, y, x + W, y + H))
        got.save(os.path.join(out, 'client.png'))
        want = Image.frombytes('RGB', (W, H), open(os.path.join(out, 'expected.rgb'), 'rb').read())
        want.save(os.path.join(out, 'expected.png'))
        wrong = [(i % W, i // W) for i, (a, b) in enumerate(zip(got.getdata(), want.getdata())) if a != b]
        if wrong:
            return [f'{len(wrong)} pixels differ from frame 3, the first at {wrong[:5]}']
        return []
    finally:
        open(os.path.join(out, 'done'), 'w').close()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('painter screen test:', p)
    sys.exit(1 if problems else 0)
