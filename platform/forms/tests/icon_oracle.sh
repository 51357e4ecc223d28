#!/usr/bin/env bash
# ImageMagick's side of the Windows icon test.
#   icon_oracle.sh DIR   icon files, each with ImageMagick's decode over
#                        white beside it (NAME.rgb) and its alpha (NAME.alpha)
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
dir="$1"
rm -rf "$dir"
mkdir -p "$dir"
# 16 x 16 with a transparent surround; no antialiasing, so alpha is 0 or 255.
"$convert" -size 16x16 xc:none +antialias -fill red -draw "rectangle 2,2 9,12" \
    -fill '#2050c0' -draw "circle 11,8 14,8" "$dir/src.png"
"$convert" "$dir/src.png" ICO:"$dir/alpha32.ico"
"$convert" "$dir/src.png" -colors 16 -type palette ICO:"$dir/palette4.ico"
# 256 x 256, which an icon file stores as PNG: green and half-red shapes on a
# transparent ground, the half-red one half transparent.
"$convert" -size 256x256 xc:none +antialias -fill 'rgb(0,240,120)' -draw "rectangle 40,60 200,220" \
    -fill '#2050c0' -draw "circle 180,180 230,180" "$dir/png256.png"
"$convert" "$dir/png256.png" ICO:"$dir/png256.ico"
# The same file claiming a PNG of 2000 x 2000 (its header's checksum made
# right again): refused before its pixels are read.
python3 - "$dir/png256.ico" "$dir/png_too_big.ico" <<'EOF'
import struct, sys, zlib
data = bytearray(open(sys.argv[1], 'rb').read())
ihdr = data.index(b'IHDR')
data[ihdr + 4:ihdr + 12] = struct.pack('>II', 2000, 2000)
data[ihdr + 17:ihdr + 21] = struct.pack('>I', zlib.crc32(bytes(data[ihdr:ihdr + 17])))
open(sys.argv[2], 'wb').write(data)
EOF
for name in alpha32 palette4 png256; do
    "$convert" "$dir/$name.ico" -background white -flatten -depth 8 "rgb:$dir/$name.rgb"
    "$convert" "$dir/$name.ico" -alpha extract -depth 8 "gray:$dir/$name.alpha"
done
