#!/usr/bin/env python3
"""Writes an uncompressed YCbCr TIFF from a binary PPM: make_ycbcr_tiff.py
in.ppm out.tif H V, with H x V chroma subsampling (1 or 2 each), JPEG's
full-range conversion and the usual reference black and white."""
import struct
import sys


def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    assert fields[0] == b'P6' and fields[3] == b'255'
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


def main():
    src, out, hs, vs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    w, h, px = read_ppm(src)

    def ycc(x, y):
        x, y = min(x, w - 1), min(y, h - 1)
        r, g, b = px[3 * (y * w + x):3 * (y * w + x) + 3]
        return (0.299 * r + 0.587 * g + 0.114 * b,
                128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                128 + 0.5 * r - 0.418688 * g - 0.081312 * b)

    clamp = lambda v: max(0, min(255, int(round(v))))
    body = bytearray()
    for by in range(0, h, vs):
        for bx in range(0, w, hs):
            block = [ycc(bx + i, by + j) for j in range(vs) for i in range(hs)]
            body += bytes(clamp(c[0]) for c in block)
            body += bytes([clamp(sum(c[1] for c in block) / len(block)), clamp(sum(c[2] for c in block) / len(block))])
    rows = (h + vs - 1) // vs * vs
    entries = []  # tag, type, values
    extra = bytearray()
    data_offset = 8
    after = data_offset + len(body) + (len(body) & 1)
    entries = [
        (256, 3, [w]), (257, 3, [h]), (258, 3, [8, 8, 8]), (259, 3, [1]), (262, 3, [6]),
        (273, 4, [data_offset]), (277, 3, [3]), (278, 3, [rows]), (279, 4, [len(body)]),
        (284, 3, [1]), (530, 3, [hs, vs]), (532, 5, [0, 1, 255, 1, 128, 1, 255, 1, 128, 1, 255, 1]),
    ]
    n = len(entries)
    ifd = after
    values_at = ifd + 2 + 12 * n + 4
    directory = struct.pack('<H', n)
    for tag, typ, vals in entries:
        fmt = {3: 'H', 4: 'I', 5: 'I'}[typ]
        raw = struct.pack('<%d%s' % (len(vals), fmt), *vals)
        count = len(vals) // 2 if typ == 5 else len(vals)
        if len(raw) <= 4:
            directory += struct.pack('<HHI', tag, typ, count) + raw.ljust(4, b'\0')
        else:
            directory += struct.pack('<HHII', tag, typ, count, values_at + len(extra))
            extra += raw
    directory += struct.pack('<I', 0)
    with open(out, 'wb') as f:
        f.write(b'II*\0' + struct.pack('<I', ifd))
        f.write(body + (b'\0' if len(body) & 1 else b''))
        f.write(directory + extra)


main()
