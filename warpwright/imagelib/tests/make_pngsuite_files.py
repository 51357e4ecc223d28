#!/usr/bin/env python3
"""Copies PngSuite (from libpng's source package, unpacked by the dependency
build) and writes ImageMagick's decode of each file beside it, with a
manifest for imagelib_oracle_test.

    make_pngsuite_files.py DIR

Colour types 4 and 6: colours before compositing plus the alpha channel.
Palettes: the palette colours, and with transparency entries the alpha of
each pixel (kept in the palette, or as the transparent index).
Grey and RGB with a colour key: flattened on the file's background, else grey 192.
Sixteen-bit samples are cut to their high byte, as our decoder keeps them.
Our decoder hands over the stored samples without gamma correction, so
ImageMagick reads a copy without the gamma and chromaticity chunks.

One process reads the headers and cuts the samples; ImageMagick's decodes,
one process each, run side by side.
"""
import concurrent.futures
import glob
import os
import shutil
import struct
import subprocess
import sys

CONVERT = "convert"


def find_suite():
    deps = os.environ.get("SUITE_DEPS_DIR") or os.path.join(os.environ.get("HOME") or "/root",
                                                            ".cache/imaging-suite/deps")
    pattern = os.path.join(deps, "src/libpng1.6-*/libpng1.6-*/contrib/pngsuite")
    found = [d for d in sorted(glob.glob(pattern)) if os.path.isdir(d)]
    if not found:
        sys.exit("PngSuite not found under %s: run tools/deps/build-deps.sh (or set SUITE_DEPS_DIR)" % pattern)
    return found[-1]


def read_header(path):
    """(colour type, has a colour key, background as a 16-bit ImageMagick
    colour) of the file; writes PATH.plain without the gamma chunks."""
    data = open(path, "rb").read()
    pos, depth, ctype, trns, bkgd = 8, 8, 0, False, None
    plain = bytearray(data[:8])
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind not in (b"gAMA", b"cHRM", b"sRGB", b"iCCP"):
            plain += data[pos:pos + 12 + length]
        if kind == b"IHDR":
            depth, ctype = body[8], body[9]
        elif kind == b"tRNS":
            trns = True
        elif kind == b"bKGD" and ctype in (0, 2):
            bkgd = struct.unpack(">%dH" % (len(body) // 2), body)
        pos += 12 + length
    open(path + ".plain", "wb").write(plain)
    colour = "#c0c0c0c0c0c0"
    if bkgd is not None:
        rgb = bkgd * 3 if len(bkgd) == 1 else bkgd
        colour = "#" + "".join("%04x" % (v * 65535 // ((1 << depth) - 1)) for v in rgb)
    return ctype, trns, colour


def convert(args):
    """ImageMagick's output on standard output; fails the run when it fails."""
    done = subprocess.run([CONVERT] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError("convert %s: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
    return done.stdout


def decode(name):
    """Writes the decodes of one file."""
    ctype, key, background = read_header(name)
    plain = "png:" + name + ".plain"
    if key and ctype != 3:
        rgb = convert([plain, "-background", background, "-flatten", "-alpha", "off",
                       "-depth", "16", "-endian", "MSB", "rgb:-"])
    else:
        rgb = convert([plain, "-alpha", "off", "-depth", "16", "-endian", "MSB", "rgb:-"])
    open(name + ".rgb", "wb").write(rgb[0::2])
    if ctype in (4, 6):
        alpha = convert([plain, "-alpha", "extract", "-depth", "16", "-endian", "MSB", "gray:-"])
        open(name + ".alpha", "wb").write(alpha[0::2])
    elif ctype == 3 and key:
        open(name + ".palpha", "wb").write(convert([plain, "-alpha", "extract", "-depth", "8", "gray:-"]))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_pngsuite_files.py DIR")
    target = sys.argv[1]
    suite = find_suite()
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for source in glob.glob(os.path.join(suite, "*.png")) + glob.glob(os.path.join(suite, "interlaced/*.png")):
        shutil.copy(source, target)
    os.chdir(target)
    names = sorted(n for n in os.listdir(".") if n.endswith(".png"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for _ in pool.map(decode, names):
            pass
    with open("manifest.txt", "w") as manifest:
        manifest.writelines("png %s\n" % name for name in names)
    return 0


if __name__ == "__main__":
    sys.exit(main())
