#!/usr/bin/env python3
"""The pictures the contact-sheet painting test puts on its sheets, in
OUTDIR/.hidden files/Été 图片: four of one colour each, 64 x 48, named in
Latin-1, Chinese, with a space and in ASCII, and a bitmap cut off inside its
header, which no reader takes. files.txt lists them in that order with their
colours as R G B.

    make_contact_sheet_files.py OUTDIR
"""
import os
import shutil
import sys

from PIL import Image

PICTURES = [('café.bmp', (200, 30, 30)), ('图片.bmp', (30, 160, 60)), ('blue sky.bmp', (40, 70, 210)),
            ('plain.bmp', (250, 200, 20))]
TRUNCATED = 'cut off.bmp'


def main(out):
    shutil.rmtree(out, ignore_errors=True)
    folder = os.path.join(out, '.hidden files', 'Été 图片')
    os.makedirs(folder)
    lines = []
    for name, colour in PICTURES:
        Image.new('RGB', (64, 48), colour).save(os.path.join(folder, name))
        lines.append('%s\t%d %d %d' % (name, *colour))
    whole = os.path.join(folder, 'whole.bmp')
    Image.new('RGB', (64, 48), (0, 0, 0)).save(whole)
    with open(whole, 'rb') as f:
        head = f.read(20)
    os.remove(whole)
    with open(os.path.join(folder, TRUNCATED), 'wb') as f:
        f.write(head)
    lines.append('%s\t-' % TRUNCATED)
    with open(os.path.join(out, 'files.txt'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main(sys.argv[1])
