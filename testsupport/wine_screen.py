"""What the Python tests that run a program under Wine and look at its X
screen share: running a command through the Wine runner, shooting the screen
and clicking on it, waiting for what the program shows, and starting and
closing the program. A test puts this folder on its import path."""
import os
import subprocess
import time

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


def click(display, x, y, ctrl=False):
    """A left click at the screen point, the pointer moved there first; with
    Ctrl held around it when asked."""
    env = dict(os.environ, DISPLAY=display)
    if ctrl:
        args = ['keydown', 'ctrl', 'mousemove', str(x), str(y), 'click', '1', 'keyup', 'ctrl']
    else:
        args = ['mousemove', str(x), str(y), 'click', '1']
    subprocess.run(['xdotool', *args], env=env, check=True)


def click_centre(display, rect, ctrl=False):
    """A left click at the centre of a rectangle (left, top, right, bottom)."""
    click(display, (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2, ctrl)


def top_row_runs(img, colour, min_width=40):
    """The runs of colour at least min_width wide along the topmost row that
    shows it (looked for in every fourth column): (left, right, row) each,
    left to right; none if the colour is not on the screen."""
    px = img.load()
    tops = [y for y in range(img.size[1]) for x in range(0, img.size[0], 4) if px[x, y] == colour]
    if not tops:
        return []
    y = min(tops)
    runs, start = [], None
    for x in range(img.size[0] + 1):
        inside = x < img.size[0] and px[x, y] == colour
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            if x - start >= min_width:
                runs.append((start, x - 1, y))
            start = None
    return runs


def wait_for(what, limit, pause=0.5):
    """what() once it is true, asked every pause seconds; its last answer
    once limit seconds have passed. Every wait ends as soon as what it waits
    for shows: the bound is for a machine whose few cores are busy."""
    deadline = time.time() + limit
    while True:
        got = what()
        if got or time.time() > deadline:
            return got
        time.sleep(pause)


class Session:
    """One test's Wine state run through the runner, the probe program that
    reads the windows there, the folder its shots are kept in and the bound
    of its waits."""

    def __init__(self, out, runner, state, probe, limit):
        self.out, self.runner, self.state, self.probe, self.limit = out, runner, state, probe, limit

    def wine(self, *args, **kw):
        return wine(self.runner, self.state, *args, **kw)

    def probe_rect(self, *args):
        """A rectangle (left, top, right, bottom) the probe prints, or None."""
        r = self.wine(self.probe, *args)
        fields = r.stdout.split()
        return tuple(int(v) for v in fields[:4]) if r.returncode == 0 and len(fields) >= 4 else None

    def wait_for(self, what, limit=None):
        return wait_for(what, self.limit if limit is None else limit)

    def screenshot(self, display, name):
        """The screen, kept as name in the output folder."""
        return screenshot(display, os.path.join(self.out, name))

    def display(self):
        """The X display of the state, as the runner writes it once Xvfb has
        told it (up to 10 s after the state's first program); '' if none."""
        path = os.path.join(self.state, 'display')
        display = ''
        for _ in range(100):
            display = open(path).read().strip() if os.path.exists(path) else ''
            if len(display) > 1 and display[1:].isdigit():
                break
            time.sleep(0.1)
        return display

    def start(self, *command, log_name='pictarine.log'):
        """The command started in the state, its output in log_name in the
        output folder."""
        with open(os.path.join(self.out, log_name), 'w') as log:
            return subprocess.Popen([self.runner, self.state, *command], stdout=log, stderr=log)

    def close(self, proc):
        """Asks the program's main window to close and waits 30 s for it to
        end, killed otherwise; whether it ended by itself."""
        self.wine(self.probe, 'close')
        try:
            proc.wait(timeout=30)
            return True
        except subprocess.TimeoutExpired:
            proc.kill()
            return False
