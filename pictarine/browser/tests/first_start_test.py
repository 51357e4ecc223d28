#!/usr/bin/env python3
"""Pictarine's first start in a new Wine prefix: `wineboot -i`, then the
program on a folder of ten small pictures that ImageMagick draws, on a
display of its own. The program is a copy in a folder of its own, so no
Pictarine.ini left beside the build's program by another test is read: the
window must open 600 by 600, centred, as without a settings file. The test
then widens it so that all ten cells show; once the window shows, the ten
thumbnails must be drawn within 30 s (they took a minute and more while every
EXIF probe waited for a service the new prefix was still starting; a quiet
machine draws them in a few seconds, the bound leaves room for a loaded one).

    first_start_test.py OUTDIR PICTARINE_EXE PROBE_EXE
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'testsupport'))
import wine_screen  # noqa: E402

out, built_exe, built_probe = sys.argv[1:4]
WINDOW_LIMIT_S = 180   # Wine's start of a program in a new prefix, not ours
DRAWN_LIMIT_S = 30     # from the window's first appearance
COLOURS = [(i * 25, 120, 250 - i * 25) for i in range(10)]
MIN_PIXELS = 1000      # of each colour: an 80x60 picture has 4800
SCREEN = (1280, 1024)
FIRST_BOUNDS = ((SCREEN[0] - 600) // 2, (SCREEN[1] - 600) // 2, 600, 600)


def wine_binary(name, fallback):
    return shutil.which(name) or fallback


def counts(img):
    return {c: n for n, c in img.getcolors(maxcolors=1 << 22)}


def main():
    shutil.rmtree(out, ignore_errors=True)
    pictures = os.path.join(out, 'pictures')
    os.makedirs(pictures)
    os.makedirs(os.path.join(out, 'home'))
    # Its own folder, with an accent and a space: the settings file it looks
    # for beside itself is not there.
    program_dir = os.path.join(out, 'Programme été')
    os.makedirs(program_dir)
    exe = shutil.copy(built_exe, program_dir)
    probe = shutil.copy(built_probe, program_dir)
    for i, c in enumerate(COLOURS):
        subprocess.run(['convert', '-size', '80x60', 'xc:rgb(%d,%d,%d)' % c,
                        'BMP3:' + os.path.join(pictures, 'pic%d.bmp' % i)], check=True)

    wine = wine_binary('wine64', '/usr/lib/wine/wine64')
    server = wine_binary('wineserver', '/usr/lib/wine/wineserver64')
    env = dict(os.environ, WINEPREFIX=os.path.join(out, 'prefix'), HOME=os.path.join(out, 'home'),
               WINEDEBUG='-all', WINEARCH='win64',
               WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d')
    env.pop('WINELOADERNOEXEC', None)
    read, write = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '%dx%dx24' % SCREEN,
                             '-nolisten', 'tcp'], pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    program = None
    try:
        with os.fdopen(read) as f:
            env['DISPLAY'] = ':' + f.readline().strip()
        display = env['DISPLAY']
        subprocess.run([wine, 'wineboot', '-i'], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
        folder = subprocess.run([wine, 'winepath', '-w', pictures], env=env, capture_output=True,
                                text=True, timeout=120).stdout.strip()
        if not folder:
            sys.exit('winepath gave no Windows path for ' + pictures)
        program = subprocess.Popen([wine, exe, folder], env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shot = os.path.join(out, 'screen.png')
        start = time.monotonic()
        while True:
            img = wine_screen.screenshot(display, shot, quiet=True)
            if img.getbbox():
                break
            if time.monotonic() - start > WINDOW_LIMIT_S:
                sys.exit('no window within %d s' % WINDOW_LIMIT_S)
            time.sleep(0.2)
        shown = time.monotonic()
        print('window after %.1f s' % (shown - start))

        def probe_run(*args):
            return subprocess.run([wine, probe, *args], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                  text=True, timeout=120)

        bounds = tuple(int(v) for v in probe_run('bounds').stdout.split())
        if bounds != FIRST_BOUNDS:
            img.save(os.path.join(out, 'first.png'))
            sys.exit('without a settings file the window opened at %s, expected %s (first.png)'
                     % (bounds, FIRST_BOUNDS))
        probe_run('place', '0', '0', str(SCREEN[0]), str(SCREEN[1] - 24))
        while True:
            have = counts(img)
            missing = [c for c in COLOURS if have.get(c, 0) < MIN_PIXELS]
            if not missing:
                break
            if time.monotonic() - shown > DRAWN_LIMIT_S:
                img.save(os.path.join(out, 'late.png'))
                sys.exit('%d of the ten thumbnails were not drawn %d s after the window showed, '
                         'missing %s (late.png)' % (len(missing), DRAWN_LIMIT_S, missing))
            img = wine_screen.screenshot(display, shot, quiet=True)
        print('thumbnails drawn %.1f s after the window showed' % (time.monotonic() - shown))
        img.save(os.path.join(out, 'drawn.png'))
    finally:
        if program:
            program.kill()
        subprocess.run([server, '-k'], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([server, '-w'], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=60)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(os.path.join(out, 'prefix'), ignore_errors=True)


main()
