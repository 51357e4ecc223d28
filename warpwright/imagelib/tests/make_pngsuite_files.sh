#!/usr/bin/env bash
# Copies PngSuite (from libpng's source package, unpacked by the dependency
# build) and writes ImageMagick's decode of each file beside it, with a
# manifest for imagelib_oracle_test.
#   make_pngsuite_files.sh DIR
# Colour types 4 and 6: colours before compositing plus the alpha channel.
# Palettes: the palette colours, and with transparency entries the alpha of
# each pixel (kept in the palette, or as the transparent index).
# Grey and RGB with a colour key: flattened on the file's background, else grey 192.
# Sixteen-bit samples are cut to their high byte, as our decoder keeps them.
# Our decoder hands over the stored samples without gamma correction, so
# ImageMagick reads a copy without the gamma and chromaticity chunks.
set -euo pipefail
dir="$1"
deps="${SUITE_DEPS_DIR:-${HOME:-/root}/.cache/imaging-suite/deps}"
suite=""
for d in "$deps"/src/libpng1.6-*/libpng1.6-*/contrib/pngsuite; do
    [ -d "$d" ] && suite="$d"
done
if [ -z "$suite" ]; then
    echo "PngSuite not found under $deps/src/libpng1.6-*/libpng1.6-*/contrib/pngsuite:" \
         "run tools/deps/build-deps.sh (or set SUITE_DEPS_DIR)" >&2
    exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
cp "$suite"/*.png "$dir"/
cp "$suite"/interlaced/*.png "$dir"/
cd "$dir"

high_bytes() { python3 -c 'import sys; d = sys.stdin.buffer.read(); sys.stdout.buffer.write(d[0::2])'; }
: > manifest.txt
for f in *.png; do
    # Header fields and, for a colour key, the background as a 16-bit ImageMagick colour.
    read -r type key background < <(python3 - "$f" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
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
open(sys.argv[1] + ".plain", "wb").write(plain)
scale = lambda v: v * 65535 // ((1 << depth) - 1)
colour = "#c0c0c0c0c0c0"
if bkgd is not None:
    rgb = bkgd * 3 if len(bkgd) == 1 else bkgd
    colour = "#" + "".join("%04x" % scale(v) for v in rgb)
print(ctype, int(trns), colour)
PY
)
    if [ "$key" = 1 ] && [ "$type" != 3 ]; then
        convert "png:$f.plain" -background "$background" -flatten -alpha off -depth 16 -endian MSB rgb:- | high_bytes > "$f.rgb"
    else
        convert "png:$f.plain" -alpha off -depth 16 -endian MSB rgb:- | high_bytes > "$f.rgb"
    fi
    if [ "$type" = 4 ] || [ "$type" = 6 ]; then
        convert "png:$f.plain" -alpha extract -depth 16 -endian MSB gray:- | high_bytes > "$f.alpha"
    elif [ "$type" = 3 ] && [ "$key" = 1 ]; then
        convert "png:$f.plain" -alpha extract -depth 8 "gray:$f.palpha"
    fi
    echo "png $f" >> manifest.txt
done
