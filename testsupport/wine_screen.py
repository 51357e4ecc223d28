"""What the Python tests that run a program under Wine and look at its X
screen share: running a command through the Wine runner, shooting the screen
and clicking on it. A test puts this folder on its import path."""
import os
import subprocess

from PIL import Image


def wine(runner, state, *args, **kw):
    """Runs args through tools/wine-run.sh in the Wine state folder; the
    completed process, its output as text."""
    return subprocess.run([runner, state, *args], capture_output=True, text=True, encoding='utf-8', **kw)


def screenshot(display, path, quiet=False):
    """The whole screen of the X display, saved as path and read back as RGB."""
    out = subprocess.DEVNULL if quiet else None
    subprocess.run(['import', '-window', 'root', '-display', display, path], check=True, stdout=out, stderr=out)
    return Image.open(path).convert('RGB')


def click(display, x, y):
    """A left click at the screen point, the pointer moved there first."""
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(['xdotool', 'mousemove', str(x), str(y), 'click', '1'], env=env, check=True)
