#!/usr/bin/python3
# Pillow as an in-process peer: times decoding and encoding inside one Python
# process, so that no start-up is counted, as our benchmark programs time
# their own work. Files are read into memory first; each decode opens them
# from memory and ends with the whole picture in a fresh image.
#   pillow_peer.py RUNS JOB...
# JOB is LABEL=OPERATION:FILE[:ARGUMENT], one of
#   decode:FILE            Image.open().load()
#   draft:FILE:N           the same at 1/N scale through the JPEG decoder's own
#                          scaling (Image.draft), as a scaled decode does
#   encode:FILE:FORMAT     save the loaded picture in FORMAT into a file beside
#                          FILE (JPEG at quality 75; TIFF with JPEG compression),
#                          as our encoders write files
# Prints "LABEL MS" a line: the best of RUNS, in milliseconds.
import io
import sys
import time

from PIL import Image

ENCODE_OPTIONS = {
    "JPEG": {"quality": 75},
    "TIFF": {"compression": "jpeg", "quality": 75},
}


def best_ms(runs, work):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        work()
        took = (time.perf_counter() - start) * 1000
        best = took if best is None or took < best else best
    return best


def job(spec):
    label, _, rest = spec.partition("=")
    operation, _, rest = rest.partition(":")
    path, _, argument = rest.partition(":")
    with open(path, "rb") as f:
        data = f.read()
    if operation == "decode":
        return label, lambda: Image.open(io.BytesIO(data)).load()
    if operation == "draft":
        scale = int(argument)

        def draft():
            im = Image.open(io.BytesIO(data))
            im.draft(im.mode, (im.width // scale, im.height // scale))
            im.load()
        return label, draft
    if operation == "encode":
        picture = Image.open(io.BytesIO(data))
        picture.load()
        if argument in ("GIF", "PCX", "TGA") and picture.mode not in ("P", "L", "RGB"):
            picture = picture.convert("RGB")
        options = ENCODE_OPTIONS.get(argument, {})
        out = "%s.pillow.%s" % (path, argument.lower())
        return label, lambda: picture.save(out, argument, **options)
    sys.exit("unknown operation: " + operation)


def main():
    runs = int(sys.argv[1])
    for spec in sys.argv[2:]:
        label, work = job(spec)
        print("%s %.2f" % (label, best_ms(runs, work)))


main()
