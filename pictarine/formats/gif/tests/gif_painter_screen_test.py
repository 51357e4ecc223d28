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
W, H = 120, 80


def main():
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    display = ''
    for _ in range(100):
        display = open(os.path.join(state, 'display')).read().strip()
        if len(display) > 1 and display[1:].isdigit():
            break
        time.sleep(0.1)
    winout = subprocess.run([runner, state, 'winepath', '-w', out], capture_output=True, text=True).stdout.strip()
    log = open(os.path.join(out, 'probe.log'), 'w')
    proc = subprocess.Popen([runner, state, probe, winout], stdout=log, stderr=log)
    try:
        ready = os.path.join(out, 'ready')
        deadline = time.time() + 60
        while not os.path.exists(ready):
            if proc.poll() is not None or time.time() > deadline:
                return ['the probe gave no picture (see probe.log)']
            time.sleep(0.2)
        x, y = (int(v) for v in open(ready).read().split())
        shot = os.path.join(out, 'screen.png')
        subprocess.run(['import', '-window', 'root', '-display', display, shot], check=True)
        img = Image.open(shot).convert('RGB')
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
        log.close()


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('painter screen test:', p)
    sys.exit(1 if problems else 0)
