#!/usr/bin/env python3
"""Writes the theme files of the skin's tests into a folder, byte by byte with
struct, the bitmap records' data made by ImageMagick.

    make_theme_files.py DIR

Each file is FILE.theme; a bitmap record's expected pixels (ImageMagick's own
decode, red-green-blue bytes from the top row) stand beside as NAME.rgb.
"""
import os
import struct
import subprocess
import sys

# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
CONVERT = "/usr/bin/convert-im6.q16"

RECORD_BYTES = 77
HEADER_BYTES = 24
BITMAP, INTEGER, BOOLEAN, STRING = 0, 1, 2, 3


def imagemagick_bmp(out_dir, name, spec):
    """A BMP file that ImageMagick writes for `spec` (its arguments before the
    output), and its decode beside it."""
    path = os.path.join(out_dir, name + ".bmp")
    subprocess.run([CONVERT] + spec + ["BMP3:" + path], check=True)
    subprocess.run([CONVERT, path, "-alpha", "off", "-depth", "8", "rgb:" + os.path.join(out_dir, name + ".rgb")],
                   check=True)
    with open(path, "rb") as f:
        return f.read()


def header(header_length=HEADER_BYTES, first_record=HEADER_BYTES):
    # Bytes 0..11 and 16..19 are never read; they carry a mark of our own.
    return b"THEMEFILE\0\0\0" + struct.pack("<I", header_length) + b"\0\0\0\0" + struct.pack("<I", first_record)


def record(name, kind, data_offset, data_size, next_offset):
    raw = name.encode("latin-1")[:64]
    return raw + b"\0" * (64 - len(raw)) + struct.pack("<BIII", kind, data_offset, data_size, next_offset)


def value_bytes(kind, value):
    if isinstance(value, bytes):
        return value  # a bitmap file, or a value of another size on purpose
    if kind == INTEGER:
        return struct.pack("<i", value)
    if kind == BOOLEAN:
        return struct.pack("<B", value)
    if kind == STRING:
        return value.encode("latin-1")
    raise ValueError(value)


def chain(records, first_at=HEADER_BYTES, header_length=HEADER_BYTES):
    """A well-formed file: the header, the records one after another (each
    (name, kind, value) or (name, kind, value, size) to state another size),
    a terminating record, then the data in record order."""
    count = len(records) + 1  # with the terminator
    data_at = first_at + count * RECORD_BYTES
    body = b""
    data = b""
    for i, r in enumerate(records):
        name, kind, value = r[0], r[1], r[2]
        raw = value_bytes(kind, value)
        size = r[3] if len(r) > 3 else len(raw)
        body += record(name, kind, data_at + len(data), size, first_at + (i + 1) * RECORD_BYTES)
        data += raw
    body += record("End", 9, 0, 0, 0)
    head = header(header_length, first_at)
    return head + b"\0" * (first_at - len(head)) + body + data


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    red = imagemagick_bmp(out, "red_3x2", ["-size", "3x2", "xc:#C83214"])
    strip = imagemagick_bmp(out, "strip_9x4", ["-size", "9x4", "-seed", "3", "plasma:yellow-navy"])
    files = {}

    # The values every getter reads back; the first record of a name wins,
    # names match without regard to case.
    files["valid"] = chain([
        ("ButtonImage", BITMAP, strip),
        ("FormBorderColor", INTEGER, 0x123456),
        ("FormBorderWidthInt", INTEGER, 3),
        ("ButtonTransparentBool", BOOLEAN, 1),
        ("TitleBarButtonTransparentBool", BOOLEAN, 0),
        ("Author", STRING, "Pictarine test"),
        ("buttonimage", BITMAP, red),
        ("FORMBORDERCOLOR", INTEGER, 0x654321),
        ("Odd", 7, b"skipped"),
        ("A=B", INTEGER, 42),
        ("N" * 64, INTEGER, 64),
    ])
    # Outside the format: an integer of 8 bytes and a boolean of 4 are
    # skipped, the records around them still read.
    files["odd_sizes"] = chain([
        ("FormBorderWidthInt", INTEGER, struct.pack("<q", 5)),
        ("ButtonTransparentBool", BOOLEAN, struct.pack("<I", 1)),
        ("FormRoundCornerInt", INTEGER, 7),
    ])
    # A longer header is allowed as long as the file holds it.
    files["long_header"] = chain([("FormRoundCornerInt", INTEGER, 9)], first_at=40, header_length=40)
    # Only the terminating record: an empty theme.
    files["only_end"] = header() + record("FormBorderColor", INTEGER, 0, 4, 0)

    # Hostile files, each with one fault.
    files["short_header"] = header()[:15]
    files["header_too_small"] = header(header_length=16) + record("End", 9, 0, 0, 0)
    files["header_past_end"] = header(header_length=10000) + record("End", 9, 0, 0, 0)
    files["header_huge"] = header(header_length=0xFFFFFFFF) + record("End", 9, 0, 0, 0)
    files["first_record_outside"] = header(first_record=0xFFFFFFF0) + record("End", 9, 0, 0, 0)
    files["record_cut"] = header() + record("End", 9, 0, 0, 0)[:50]
    files["next_outside"] = header() + record("FormBorderWidthInt", INTEGER, 24, 4, 5000)
    files["data_outside"] = header() + record("ButtonImage", BITMAP, 90, 200, 24 + 77) + record("End", 9, 0, 0, 0)
    files["data_size_huge"] = header() + record("ButtonImage", BITMAP, 24, 0x7FFFFFFF, 24 + 77) + \
        record("End", 9, 0, 0, 0)
    files["data_sum_wraps"] = header() + record("Author", STRING, 0xFFFFFFF0, 0x20, 24 + 77) + \
        record("End", 9, 0, 0, 0)
    files["self_loop"] = header() + record("FormBorderWidthInt", INTEGER, 0, 4, 24)
    files["two_cycle"] = header() + record("FormBorderWidthInt", INTEGER, 0, 4, 24 + 77) + \
        record("FormRoundCornerInt", INTEGER, 0, 4, 24)
    # Records 16 bytes apart, overlapping where nothing is read (their
    # kinds and links never meet): no record comes back and the chain ends,
    # but it holds more records than the file has room for.
    size = 24 + 3 * 77
    overlapping = bytearray(header() + b"\0" * (size - 24))
    for i in range(6):
        at = 24 + 16 * i
        overlapping[at + 64] = 9
        struct.pack_into("<I", overlapping, at + 73, at + 16 if i < 5 else 0)
    files["too_many_records"] = bytes(overlapping)
    # An unknown kind's data is never looked at.
    files["unknown_kind_far_data"] = chain([("Odd", 200, b""), ("FormRoundCornerInt", INTEGER, 4)])
    unknown = bytearray(files["unknown_kind_far_data"])
    struct.pack_into("<II", unknown, HEADER_BYTES + 65, 0xFFFFFF00, 0x7FFFFFFF)
    files["unknown_kind_far_data"] = bytes(unknown)

    for name, content in files.items():
        with open(os.path.join(out, name + ".theme"), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    main()
