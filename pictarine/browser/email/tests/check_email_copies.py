#!/usr/bin/env python3
"""Checks the JPEG copies that mail_copies_win_test.cpp made under Wine from
the pictures make_email_files.sh made, with ImageMagick:

- "café a.jpg": identify reads JPEG, 61 x 47 and quality 37; its pixels
  within JPEG's loss of "café a.bmp";
- "图 anim.jpg": 40 x 30, within JPEG's loss of convert's first frame of
  "图 anim.gif" and far from its second;
- no copy of "cut short.bmp", nor of "b photo.jpg".

    check_email_copies.py FILES_DIR COPIES_DIR
"""
import os
import subprocess
import sys

files_dir, copies = sys.argv[1:3]
CONVERT, IDENTIFY = '/usr/bin/convert-im6.q16', '/usr/bin/identify-im6.q16'


def pixels(path):
    """Width, height and the RGB samples, as convert decodes the file."""
    size = subprocess.run([IDENTIFY, '-format', '%w %h', path], capture_output=True, text=True, check=True).stdout
    w, h = (int(v) for v in size.split())
    raw = subprocess.run([CONVERT, path, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    return w, h, raw


def mean_difference(a, b):
    if a[:2] != b[:2] or len(a[2]) != len(b[2]):
        return None
    return sum(abs(x - y) for x, y in zip(a[2], b[2])) / len(a[2])


def main():
    failures = []
    copy = os.path.join(copies, 'café a.jpg')
    if not os.path.exists(copy):
        return [f'no copy {copy}']
    got = subprocess.run([IDENTIFY, '-format', '%m %w %h %Q', copy], capture_output=True, text=True).stdout
    if got != 'JPEG 61 47 37':
        failures.append(f'identify reads "{got}" for the bitmap\'s copy, not "JPEG 61 47 37"')
    off = mean_difference(pixels(copy), pixels(os.path.join(files_dir, 'café a.bmp')))
    if off is None or off >= 4:
        failures.append(f'the bitmap\'s copy is {off} away from the bitmap on the mean')
    anim = os.path.join(copies, '图 anim.jpg')
    if not os.path.exists(anim):
        return failures + [f'no copy {anim}']
    gif = os.path.join(files_dir, '图 anim.gif')
    first = mean_difference(pixels(anim), pixels(gif + '[0]'))
    second = mean_difference(pixels(anim), pixels(gif + '[1]'))
    if first is None or first >= 4:
        failures.append(f'the animation\'s copy is {first} away from its first frame on the mean')
    if second is None or second < 40:
        failures.append(f'the animation\'s copy is only {second} away from its second frame')
    for name in ('cut short.jpg', 'b photo (2).jpg', 'b photo.jpg'):
        if os.path.exists(os.path.join(copies, name)):
            failures.append(f'a copy {name} was made')
    return failures


if __name__ == '__main__':
    problems = main()
    for p in problems:
        print('e-mail copies:', p)
    sys.exit(1 if problems else 0)
