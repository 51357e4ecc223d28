#!/usr/bin/env python3
"""Checks from outside the folders the export test left: find lists the tree
below the chosen folder, cmp compares every copy with the picture it was
made from.

    check_export_trees.py TREES
"""
import os
import subprocess
import sys

CAFE, PHOTO, SPACE = 'caf\u00e9 1.bmp', '\u7167\u7247.bmp', 'with space.bmp'
CHOSEN = os.path.join('.hidden out', '\u00c9t\u00e9 \u51fa\u53e3')

EXPECTED = {
    'Blocked': None,  # a file where a base was asked for: left as it was
    'For PhotoStudio/4R-2/' + CAFE: CAFE,
    'For PhotoStudio/4R-2/' + PHOTO: PHOTO,
    'For PhotoStudio/4R-3/' + SPACE: SPACE,
    'For PhotoStudio/6R-1/' + CAFE: CAFE,
    'For PhotoStudio/8Rplus-1/' + SPACE: SPACE,
    'For PhotoStudio/10Rplus-2/' + SPACE: SPACE,
    'Detailed/2 copies each in 4R size/' + CAFE: CAFE,
    'Detailed/2 copies each in 4R size/' + PHOTO: PHOTO,
    'Detailed/3 copies each in 4R size/' + SPACE: SPACE,
    'Detailed/1 copies each in 6R size/' + CAFE: CAFE,
    'Detailed/1 copies each in 8Rplus size/' + SPACE: SPACE,
    'Detailed/2 copies each in 10Rplus size/' + SPACE: SPACE,
    'Partial/4R-1/' + SPACE: SPACE,
    'Partial/5R-1/' + CAFE: CAFE,
}


def main(trees):
    chosen = os.path.join(trees, CHOSEN)
    files = subprocess.run(['find', '.', '-type', 'f'], cwd=chosen, check=True, capture_output=True,
                           text=True).stdout.split('\n')
    found = sorted(f[2:] for f in files if f)
    failures = []
    if found != sorted(EXPECTED):
        failures.append('files found: %r\nexpected: %r' % (found, sorted(EXPECTED)))
    for name, source in EXPECTED.items():
        if source is None or name not in found:
            continue
        same = subprocess.run(['cmp', os.path.join(chosen, name), os.path.join(trees, 'sources', source)])
        if same.returncode != 0:
            failures.append('%s differs from %s' % (name, source))
    with open(os.path.join(chosen, 'Blocked'), 'rb') as f:
        if f.read() != b'a file':
            failures.append('the file in the base\'s place was changed')
    for f in failures:
        print(f)
    print('%d files checked' % len(found))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
