#!/usr/bin/env python3
"""Runs a program with its standard output and error passed through, and
returns its exit code as soon as the program itself has ended.

A program can start processes that inherit its output and outlive it. Under
Wine the first window of a session starts the desktop process (explorer.exe),
which keeps the output of the program that started it open for as long as
any other program of the session runs. Whoever reads the output (CTest, a
script's $(...)) would wait for all of them. Here the program writes into
pipes of our own instead; once it has ended, what it wrote is passed on, and
what its heirs still hold open is left behind.

    run-until-exit.py PROGRAM [ARGS...]
"""
import os
import select
import signal
import subprocess
import sys
import threading


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: run-until-exit.py PROGRAM [ARGS...]\n")
        return 2
    out_r, out_w = os.pipe()
    err_r, err_w = os.pipe()
    child = subprocess.Popen(sys.argv[1:], stdout=out_w, stderr=err_w)
    os.close(out_w)
    os.close(err_w)

    # A signal meant for us is meant for the program.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda s, _frame: child.send_signal(s))

    ended_r, ended_w = os.pipe()

    def wait_for_child():
        child.wait()
        os.write(ended_w, b"x")

    threading.Thread(target=wait_for_child, daemon=True).start()

    targets = {out_r: sys.stdout.fileno(), err_r: sys.stderr.fileno()}

    def forward(fd):
        """Passes on one read's worth; False once no writer is left."""
        data = os.read(fd, 65536)
        if not data:
            return False
        view = memoryview(data)
        while view:
            view = view[os.write(targets[fd], view):]
        return True

    open_fds = [out_r, err_r]
    while open_fds:
        ready, _, _ = select.select(open_fds + [ended_r], [], [])
        if ended_r in ready:
            break
        for fd in ready:
            if not forward(fd):
                open_fds.remove(fd)
    child.wait()
    # All the program wrote is in the pipes by now: pass on what is there and
    # leave the rest to whoever else holds them.
    for fd in open_fds:
        os.set_blocking(fd, False)
        try:
            while forward(fd):
                pass
        except BlockingIOError:
            pass
    code = child.returncode
    return code if code >= 0 else 128 - code


if __name__ == "__main__":
    sys.exit(main())
