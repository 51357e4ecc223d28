#!/usr/bin/env bash
# Draws the sample folder that tools/run.sh opens: a few images in the formats
# the programs read, generated here with ImageMagick; exiftool tags the photo.
set -euo pipefail
out="$1"
mkdir -p "$out"
convert -size 640x480 gradient:navy-gold -fill white -draw "circle 320,240 320,120" "$out/sunrise.jpg"
# A photo as a camera writes it, with EXIF tags for the EXIF panel and badge.
exiftool -q -q -overwrite_original -Make=Corvalene '-Model=Test Body 1' '-DateTimeOriginal=2004:03:07 09:05:00' \
    '-ExposureTime=1/125' -FNumber=5.6 -ISO=200 "$out/sunrise.jpg"
convert -size 480x640 plasma:fractal -seed 7 "$out/plasma.jpg" 2>/dev/null ||
    convert -size 480x640 gradient:green-white "$out/plasma.jpg"
convert -size 320x240 pattern:checkerboard -fill red -draw "rectangle 40,40 200,160" "$out/checks.bmp"
convert -size 300x200 gradient:red-blue "$out/gradient.tif"
convert -size 256x256 radial-gradient:white-darkgreen "$out/radial.tga"
# Three 8-bit planes: ImageMagick would add a fourth, alpha plane, which the
# PCX reader rightly turns down.
convert -size 200x150 xc:skyblue -fill yellow -draw "circle 100,75 100,30" -alpha off -type TrueColor "$out/sun.pcx"
convert -size 120x90 xc:white -fill black -draw "line 0,0 119,89" "$out/line.pgm"
convert -delay 20 -size 96x96 xc:red xc:green xc:blue -loop 0 "$out/traffic.gif"
# Warpwright's sample project: the sunrise into a sunset, with five pairs that
# carry the sun down and shrink it and four that hold the corners. The file
# holds the two names (the pictures lie beside it), the count, then the source
# and the target points as int32 x, y.
convert -size 640x480 gradient:gold-navy -fill white -draw "circle 320,360 320,280" "$out/sunset.jpg"
python3 - "$out/sunrise-to-sunset.mor" <<'PY'
import struct, sys
corners = [(0, 0), (639, 0), (0, 479), (639, 479)]
source = [(320, 240), (320, 120), (200, 240), (440, 240), (320, 360)] + corners
target = [(320, 360), (320, 280), (240, 360), (400, 360), (320, 440)] + corners
data = b'sunrise.jpg'.ljust(256, b'\0') + b'sunset.jpg'.ljust(256, b'\0') + struct.pack('<i', len(source))
for points in (source, target):
    data += b''.join(struct.pack('<ii', x, y) for x, y in points)
open(sys.argv[1], 'wb').write(data)
PY
touch "$out/.made"
