#!/usr/bin/env bash
# Writes BMP and ICO files of every depth with ImageMagick, netpbm and icoutils,
# with ImageMagick's own decode of each beside it (raw RGB, and alpha for
# icons), and a manifest listing them for imagelib_oracle_test.
#   make_oracle_files.sh DIR
set -euo pipefail
dir="$1"
rm -rf "$dir"
mkdir -p "$dir/out"
cd "$dir"

# ImageMagick's decodes of the files, the bulk of the work, run side by side
# in the background (the files they read are never changed afterwards); the
# manifest is written in order. A decode that fails fails the script.
decoders="$(nproc)"
running=0
later() { # command...
    if [ "$running" -ge "$decoders" ]; then
        wait -n
        running=$((running - 1))
    fi
    "$@" &
    running=$((running + 1))
}
finish() {
    while [ "$running" -gt 0 ]; do
        wait -n
        running=$((running - 1))
    done
}

# A picture with smooth gradients and hard edges, 37 x 23 so that every row needs padding.
convert -size 37x23 gradient:red-blue -fill yellow -draw "circle 18,11 25,15" \
    -fill '#20c040' -draw "rectangle 2,2 10,8" src.png
convert src.png -colors 2 src2.png
convert src.png -colors 16 src16.png
convert src.png -colors 200 src200.png

manifest=manifest.txt
: > "$manifest"
add() { # kind file: decode with ImageMagick into file.rgb (and file.alpha for icons)
    later convert "$2" -alpha off -depth 8 "rgb:$2.rgb"
    if [ "$1" = ico ]; then
        later convert "$2" -alpha extract -depth 8 "gray:$2.alpha"
    fi
    echo "$1 $2" >> "$manifest"
}

# BMP3 writes the 40-byte header, BMP the 124-byte one, BMP2 the old 12-byte one.
convert src.png -type TrueColor BMP3:bmp24.bmp;                           add bmp bmp24.bmp
convert src200.png -type Palette -compress None BMP3:bmp8.bmp;            add bmp bmp8.bmp
convert src200.png -type Palette -compress RLE BMP3:bmp8rle.bmp;          add bmp bmp8rle.bmp
convert src16.png -type Palette BMP3:bmp4.bmp;                            add bmp bmp4.bmp
convert src2.png -type Palette BMP3:bmp1.bmp;                             add bmp bmp1.bmp
convert src.png -type TrueColor BMP:bmp24v5.bmp;                          add bmp bmp24v5.bmp
convert src200.png -type Palette BMP:bmp8v5rle.bmp;                       add bmp bmp8v5rle.bmp
convert src16.png -type Palette BMP2:bmp4os2.bmp;                         add bmp bmp4os2.bmp
convert src.png -type TrueColor BMP2:bmp24os2.bmp;                        add bmp bmp24os2.bmp
convert src.png -alpha set -channel A -evaluate set 50% +channel BMP:bmp32v5.bmp; add bmp bmp32v5.bmp
convert src.png -alpha set -define bmp3:alpha=true BMP3:bmp32.bmp;        add bmp bmp32.bmp
# Run-length files made byte by byte (ImageMagick writes no 4-bit ones): runs
# that start on an odd pixel, odd deltas, odd literals with their pad byte.
python3 - <<'PY'
import struct
def bmp(name, width, height, bits, rle):
    colours = 1 << bits
    palette = b"".join(bytes([i * 255 // (colours - 1)] * 3 + [0]) for i in range(colours))
    rle = bytes(rle + [0, 0])  # ImageMagick wants a little data after the end code
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 2 if bits == 4 else 1, len(rle),
                       2835, 2835, colours, 0)
    head = info + palette
    data = b"BM" + struct.pack("<IHHI", 14 + len(head) + len(rle), 0, 0, 14 + len(head)) + head + rle
    open(name, "wb").write(data)
bmp("rle4_hand.bmp", 8, 3, 4, [1, 0x30, 3, 0x45, 0, 3, 0x12, 0x30, 0, 0,
                               0, 2, 3, 0, 2, 0x90, 0, 0,
                               0, 4, 0xAB, 0xCD, 4, 0xEF, 0, 1])
bmp("rle8_hand.bmp", 8, 3, 8, [2, 5, 0, 3, 70, 80, 90, 0, 0, 2, 1, 1, 3, 60, 0, 0,
                               0, 4, 10, 20, 30, 40, 0, 1])
PY
add bmp rle4_hand.bmp
add bmp rle8_hand.bmp

# netpbm writes files of its own: palettes of exactly the colours used.
convert src16.png ppm:- | ppmtobmp -windows -bpp 4 > pnm4.bmp 2>/dev/null; add bmp pnm4.bmp
convert src200.png ppm:- | ppmtobmp -os2 -bpp 8 > pnm8os2.bmp 2>/dev/null; add bmp pnm8os2.bmp
convert src2.png ppm:- | ppmtobmp -windows -bpp 1 > pnm1.bmp 2>/dev/null; add bmp pnm1.bmp

# Icons from icoutils at every depth, a multi-image icon, and an icon from ImageMagick.
convert src.png -resize 32x20! s32.png
convert s32.png -colors 2 s2.png
convert s32.png -colors 16 s16.png
convert s32.png -colors 200 s200.png
convert src.png -resize 48x48! -alpha set -channel A -fx "i/w" +channel salpha.png
icotool -c -b 1 -o ico1.ico s2.png;          add ico ico1.ico
icotool -c -b 4 -o ico4.ico s16.png;         add ico ico4.ico
icotool -c -b 8 -o ico8.ico s200.png;        add ico ico8.ico
icotool -c -b 24 -o ico24.ico s32.png;       add ico ico24.ico
icotool -c -b 32 -o ico32.ico salpha.png;    add ico ico32.ico
icotool -c -o multi.ico -b 8 s200.png -b 32 salpha.png
icotool -x -i 2 -o multi2.png multi.ico
cp multi.ico multi2.ico  # the test reads image 2 of it; ImageMagick's decode is of that image
convert multi2.png -alpha off -depth 8 rgb:multi2.ico.rgb
convert multi2.png -alpha extract -depth 8 gray:multi2.ico.alpha
echo "ico2 multi2.ico" >> "$manifest"
convert s32.png -alpha set -channel A -fx "j<10?0:1" +channel ICO:imico.ico; add ico imico.ico

# JPEG files from cjpeg and ImageMagick; djpeg's decode is the reference, byte for byte.
convert src.png ppm:src.ppm
convert src.png -colorspace Gray pgm:src.pgm
djpeg_rgb() { djpeg -ppm "$1" | convert pnm:- -depth 8 "rgb:$1.rgb"; }
jpeg() { # name: the .rgb is djpeg's output as raw RGB
    later djpeg_rgb "$1"
    echo "jpeg $1" >> "$manifest"
}
cjpeg -quality 75 src.ppm > jq75.jpg;                  jpeg jq75.jpg
cjpeg -quality 95 -sample 1x1 src.ppm > jq95_444.jpg;  jpeg jq95_444.jpg
cjpeg -progressive src.ppm > jprog.jpg;                jpeg jprog.jpg
cjpeg -restart 1 -optimize src.ppm > jrestart.jpg;     jpeg jrestart.jpg
cjpeg -grayscale src.ppm > jgrey.jpg;                  jpeg jgrey.jpg
cjpeg src.pgm > jpgm.jpg;                              jpeg jpgm.jpg
convert src.png -sampling-factor 2x1 -quality 60 jim422.jpg; jpeg jim422.jpg
# Adobe CMYK: djpeg gives the stored (inverted) CMYK; the reference is our rule applied to it.
convert src.png -colorspace CMYK -quality 90 jcmyk.jpg
# ImageMagick hands back what libjpeg delivers, with its own inversion: keep the
# bytes libjpeg delivered (re-inverted) and apply the Adobe rule to them.
python3 - <<'PY'
import subprocess
raw = subprocess.run(["convert", "jcmyk.jpg", "-depth", "8", "cmyk:-"], capture_output=True, check=True).stdout
out = bytearray()
for i in range(0, len(raw), 4):
    c, m, y, k = (255 - v for v in raw[i:i + 4])
    out += bytes([c * k // 255, m * k // 255, y * k // 255])
open("jcmyk.jpg.rgb", "wb").write(out)
PY
echo "jpeg jcmyk.jpg" >> "$manifest"

# PNG files of every colour type and depth.  Sixteen-bit samples are cut to
# their high byte; a colour key is composited on the file's background or grey 192.
high_bytes() { python3 -c 'import sys; d = sys.stdin.buffer.read(); sys.stdout.buffer.write(d[0::2])'; }
# high16 IMAGE MAP OUT: ImageMagick's 16-bit samples of IMAGE as MAP (rgb,
# gray), cut to their high byte.
high16() { convert "$1" -alpha "$2" -depth 16 -endian MSB "$3:-" | high_bytes > "$4"; }
png() { # name [16]: ImageMagick's decode as raw RGB (and alpha when the file has it)
    if [ "${2:-8}" = 16 ]; then
        later high16 "$1" off rgb "$1.rgb"
    else
        later convert "$1" -alpha off -depth 8 "rgb:$1.rgb"
    fi
    echo "png $1" >> "$manifest"
}
pngalpha() { # name [16]
    png "$@"
    if [ "${2:-8}" = 16 ]; then
        later high16 "$1" extract gray "$1.alpha"
    else
        later convert "$1" -alpha extract -depth 8 "gray:$1.alpha"
    fi
}
pngkey() { # name background: the colour key composited on the background
    later convert "$1" -background "$2" -flatten -alpha off -depth 8 "rgb:$1.rgb"
    echo "png $1" >> "$manifest"
}
for d in 1 2 4 8; do
    convert src.png -colorspace Gray -define png:color-type=0 -define png:bit-depth=$d "pg$d.png"; png "pg$d.png"
done
convert src.png -colorspace Gray -define png:color-type=0 -define png:bit-depth=16 pg16.png; png pg16.png 16
convert src200.png -define png:color-type=3 -define png:bit-depth=8 pp8.png;        png pp8.png
# Palettes of 1, 2 and 4 bits and transparency entries, written byte by byte.
python3 - <<'PY'
import struct, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
def palette_png(name, width, height, bits, colours, trns=None):
    rows = b""
    for y in range(height):
        idx = [(x * 3 + y * 5) % colours for x in range(width)]
        bitsrow, acc, n = bytearray(), 0, 0
        for i in idx:
            acc = (acc << bits) | i
            n += bits
            if n == 8:
                bitsrow.append(acc); acc, n = 0, 0
        if n:
            bitsrow.append(acc << (8 - n))
        rows += b"\0" + bytes(bitsrow)
    plte = b"".join(bytes([(i * 67) % 256, (255 - i * 29) % 256, (i * 13 + 40) % 256]) for i in range(colours))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bits, 3, 0, 0, 0))
    data += chunk(b"PLTE", plte)
    if trns is not None:
        data += chunk(b"tRNS", trns)
    data += chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    open(name, "wb").write(data)
palette_png("pp1.png", 37, 23, 1, 2)
palette_png("pp2.png", 37, 23, 2, 4)
palette_png("pp4.png", 37, 23, 4, 16)
palette_png("ptrns1.png", 37, 23, 8, 200, bytes([0]))
palette_png("ptrnsn.png", 37, 23, 8, 200, bytes([0, 80, 160] + [255] * 20))
PY
for f in pp1 pp2 pp4 ptrns1 ptrnsn; do png $f.png; done
convert src.png -depth 8 -define png:color-type=2 -define png:bit-depth=8 prgb8.png;         png prgb8.png
convert src.png -define png:color-type=2 -define png:bit-depth=16 prgb16.png;       png prgb16.png 16
convert src.png -depth 8 -define png:color-type=2 -interlace PNG pinter.png;        png pinter.png
convert src200.png -define png:color-type=3 -interlace PNG pinterp.png;             png pinterp.png
convert src.png -alpha set -channel A -fx "i/w" +channel -depth 8 -define png:color-type=6 prgba8.png; pngalpha prgba8.png
convert src.png -alpha set -channel A -fx "j/h" +channel -define png:color-type=6 -define png:bit-depth=16 prgba16.png
pngalpha prgba16.png 16
convert src.png -alpha set -channel A -fx "i/w" +channel -depth 8 -define png:color-type=6 -interlace PNG pintera.png
pngalpha pintera.png
convert src.png -colorspace Gray -alpha set -channel A -fx "i/w" +channel -depth 8 -define png:color-type=4 pga8.png
pngalpha pga8.png
convert src.png -fill '#123456' -draw "rectangle 3,3 9,9" -transparent '#123456' -background '#336699' \
    -define png:color-type=2 -define png:bit-depth=8 pkey.png;                       pngkey pkey.png '#336699'
convert src.png -fill '#123456' -draw "rectangle 3,3 9,9" -transparent '#123456' \
    -define png:exclude-chunk=bKGD -define png:color-type=2 -define png:bit-depth=8 pkeygrey.png
pngkey pkeygrey.png '#c0c0c0'
# Grey colour keys of 2 and 16 bits, composited on their background (white, as ImageMagick writes it).
convert src.png -colorspace Gray -depth 2 -transparent black -background white \
    -define png:color-type=0 -define png:bit-depth=2 pgkey2.png;                    pngkey pgkey2.png white
convert src.png -colorspace Gray -depth 8 -fill black -draw "rectangle 2,2 8,8" -transparent black -background white \
    -define png:color-type=0 -define png:bit-depth=8 pgkey8.png;                    pngkey pgkey8.png white

# GIF files from ImageMagick: every table size, GIF87a, interlacing at every
# height from 1 to 17, transparency, and frames of an animation ("gif@N" reads frame N).
gif() { # name [frame]
    later convert "$1[${2:-0}]" -alpha off -depth 8 "rgb:$1.$((${2:-0})).rgb"
    echo "gif@${2:-0} $1" >> "$manifest"
}
for n in 2 4 16 32 256; do
    convert src.png -colors $n "gif$n.gif"; gif "gif$n.gif"
done
convert src16.png GIF87:gif87.gif; gif gif87.gif
for h in $(seq 1 17); do
    convert src.png -resize "13x$h!" -colors 16 -interlace GIF "gifi$h.gif"; gif "gifi$h.gif"
done
convert src200.png -interlace GIF gifi200.gif; gif gifi200.gif
convert src200.png -transparent "$(convert src200.png -format '%[pixel:p{5,5}]' info:)" giftrans.gif; gif giftrans.gif
convert -delay 10 src16.png \( src200.png -flip \) \( src2.png -crop 20x10+5+6 \) -loop 3 gifanim.gif
for k in 0 1 2; do gif gifanim.gif $k; done
# Frames that keep what lies under them (disposal 1), with palettes of their
# own and with the global one, one with a transparent pixel: the reference is
# ImageMagick's picture of the animation at each frame.
gifshown_rgb() { # name frames
    convert "$1" -coalesce +adjoin "$1.shown%d.png"
    for k in $(seq 0 $(($2 - 1))); do
        convert "$1.shown$k.png" -alpha off -depth 8 "rgb:$1.$k.rgb"
    done
}
gifshown() { # name frames
    later gifshown_rgb "$1" "$2"
    for k in $(seq 0 $(($2 - 1))); do
        echo "gif@$k $1" >> "$manifest"
    done
}
convert -dispose none -delay 10 src200.png \( src16.png -crop 20x10+5+6 -colors 7 \) \
    \( src.png -crop 9x8+12+3 -colors 40 -fill red -draw 'point 2,2' -transparent red \) gifkeep.gif
gifshown gifkeep.gif 3
convert -dispose none -delay 10 src200.png \( src16.png -crop 20x10+5+6 \) \
    \( src.png -crop 9x8+12+3 -fill red -draw 'point 2,2' -transparent red \) +map gifkeepg.gif
gifshown gifkeepg.gif 3

# TIFF files from ImageMagick and tiffcp: every compression, strips and
# tiles, depths 1 to 16, palettes, alpha, CMYK, pages and orientations.
tiff_rgba16() { # name frame
    # libtiff's RGBA reader scales 16-bit samples by 255 / 65535.
    convert "$1[$2]" -alpha off -depth 16 -endian MSB rgb:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
sys.stdout.buffer.write(bytes(((d[i] << 8 | d[i + 1]) * 255 + 32767) // 65535 for i in range(0, len(d), 2)))' > "$1.$2.rgb"
}
tiff() { # name [16] [frame]
    local frame="${3:-0}"
    if [ "${2:-8}" = 16 ]; then
        later high16 "$1[$frame]" off rgb "$1.$frame.rgb"
    elif [ "${2:-8}" = 16rgba ]; then
        later tiff_rgba16 "$1" "$frame"
    else
        later convert "$1[$frame]" -alpha off -depth 8 "rgb:$1.$frame.rgb"
    fi
    echo "tiff@$frame $1" >> "$manifest"
}
tiffalpha() { # name: the alpha as well
    tiff "$1"
    later convert "$1" -alpha extract -depth 8 "gray:$1.alpha"
}
convert src.png -depth 8 -compress none trgb.tif;                    tiff trgb.tif
for c in lzw packbits zip jpeg; do tiffcp -c $c trgb.tif "trgb_$c.tif"; tiff "trgb_$c.tif"; done
tiffcp -c lzw -r 3 trgb.tif trgb_r3.tif;                             tiff trgb_r3.tif
tiffcp -c zip -t -w 16 -l 16 trgb.tif trgb_tiles.tif;                tiff trgb_tiles.tif
tiffcp -p separate trgb.tif trgb_planes.tif;                         tiff trgb_planes.tif
convert src.png -depth 16 -compress zip trgb16.tif;                  tiff trgb16.tif 16rgba
convert src.png -colorspace Gray -depth 8 -compress none tg8.tif;    tiff tg8.tif
tiffcp -c packbits -r 5 tg8.tif tg8_pb.tif;                          tiff tg8_pb.tif
tiffcp -c zip -t -w 16 -l 16 tg8.tif tg8_tiles.tif;                  tiff tg8_tiles.tif
convert src.png -colorspace Gray -depth 16 -compress none tg16.tif;  tiff tg16.tif 16
convert src.png -colorspace Gray -depth 4 tg4.tif;                   tiff tg4.tif
convert src.png -colorspace Gray -depth 2 tg2.tif;                   tiff tg2.tif
convert src2.png -monochrome -depth 1 tg1.tif;                                tiff tg1.tif
tiffcp -c g3 tg1.tif tg1_g3.tif;                                     tiff tg1_g3.tif
tiffcp -c g4 tg1.tif tg1_g4.tif;                                     tiff tg1_g4.tif
convert src2.png -monochrome -depth 1 -define tiff:photometric=min-is-white tg1w.tif; tiff tg1w.tif
convert src200.png -type Palette -compress lzw tp8.tif;              tiff tp8.tif
convert src16.png -type Palette -depth 4 tp4.tif;                    tiff tp4.tif
# CMYK: the stored inks, turned to RGB the way libtiff's RGBA reader does.
convert src.png -colorspace CMYK -depth 8 -compress lzw tcmyk.tif
convert tcmyk.tif -depth 8 cmyk:- | python3 -c '
import sys
d = sys.stdin.buffer.read()
out = bytearray()
for i in range(0, len(d), 4):
    c, m, y, k = d[i:i + 4]
    out += bytes([(255 - k) * (255 - c) // 255, (255 - k) * (255 - m) // 255, (255 - k) * (255 - y) // 255])
sys.stdout.buffer.write(out)' > tcmyk.tif.0.rgb
echo "tiff@0 tcmyk.tif" >> "$manifest"
convert src.png -colorspace Gray -depth 8 -alpha set -channel A -fx "i/w" +channel tga8.tif; tiffalpha tga8.tif
# Semi-transparent alpha, stored apart from colour (unassociated) and
# multiplied into it (associated), in strips and in tiles, in colour and grey.
convert src.png -depth 8 -alpha set -channel A -fx "i/w" +channel -define tiff:alpha=unassociated trgba.tif
tiffalpha trgba.tif
convert src.png -depth 8 -alpha set -channel A -fx "j/h" +channel -define tiff:alpha=associated trgba_assoc.tif
tiffalpha trgba_assoc.tif
convert -size 9x5 xc:'rgba(200,100,50,0.50196)' -depth 8 -define tiff:alpha=unassociated trgba_flat.tif
tiffalpha trgba_flat.tif
tiffcp -c lzw -t -w 16 -l 16 trgba.tif trgba_tiles.tif;              tiffalpha trgba_tiles.tif
tiffcp -c zip -t -w 16 -l 16 trgba_assoc.tif trgba_assoc_tiles.tif;  tiffalpha trgba_assoc_tiles.tif
tiffcp -t -w 16 -l 16 tga8.tif tga8_tiles.tif;                       tiffalpha tga8_tiles.tif
# Sixteen-bit indices into a colour map of 65536 entries, written byte by
# byte (ImageMagick writes none), in strips and tiles, in both byte orders.
python3 - <<'PY'
import struct
w, h, n = 37, 23, 65536
idx = [[(x * 1771 + y * 40961 + 300) % n for x in range(w)] for y in range(h)]
red = [(i * 7) & 0xFFFF for i in range(n)]
green = [(i * 40503) & 0xFFFF for i in range(n)]
blue = [65535 - i for i in range(n)]
pix = b"".join(struct.pack("<H", v) for row in idx for v in row)
cmap = b"".join(struct.pack("<H", v) for v in red + green + blue)
off_pix, off_cmap = 8, 8 + len(pix)
entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, 16), (259, 3, 1, 1), (262, 3, 1, 3), (273, 4, 1, off_pix),
           (277, 3, 1, 1), (278, 3, 1, h), (279, 4, 1, len(pix)), (320, 3, 3 * n, off_cmap)]
ifd = struct.pack("<H", len(entries)) + b"".join(struct.pack("<HHII", *e) for e in entries) + struct.pack("<I", 0)
open("tp16.tif", "wb").write(b"II*\0" + struct.pack("<I", off_cmap + len(cmap)) + pix + cmap + ifd)
PY
tiff tp16.tif
tiffcp -c lzw -t -w 16 -l 16 tp16.tif tp16_tiles.tif;                tiff tp16_tiles.tif
tiffcp -B -c zip tp16.tif tp16_msb.tif;                              tiff tp16_msb.tif
tiffcp tg8.tif trgb.tif tp8.tif tpages.tif
for k in 0 1 2; do tiff tpages.tif 8 $k; done
# Orientations, in strips and in tiles: the reference is ImageMagick's
# picture turned upright.
tiffcp -t -w 16 -l 16 tg8.tif tg8t.tif
tiffcp -c lzw -t -w 16 -l 32 trgb.tif trgbt.tif
tiffcp -t -w 16 -l 16 tp8.tif tp8t.tif
for o in 1 2 3 4 5 6 7 8; do
    for base in tg8 trgb tp8 tg8t trgbt tp8t; do
        cp "$base.tif" "${base}_o$o.tif"
        tiffset -s 274 $o "${base}_o$o.tif"
        later convert "${base}_o$o.tif" -auto-orient -alpha off -depth 8 "rgb:${base}_o$o.tif.0.rgb"
        echo "tiff@0 ${base}_o$o.tif" >> "$manifest"
    done
done

# Targa files from netpbm and ImageMagick, and hand-made ones for what
# neither writes: top-down and right-to-left rows, 16-bit pixels and runs
# that carry on into the next row.
# ImageMagick leaves Targa rows in file order (its orientation tag says how
# to turn them); netpbm's reader turns them upright.
tga_rgb() { tgatoppm "$1" 2>/dev/null | convert ppm:- -depth 8 "rgb:$1.rgb"; }
tga() {
    later tga_rgb "$1"
    echo "tga $1" >> "$manifest"
}
convert src.png ppm:- | ppmtotga -rgb -norle > tga24.tga 2>/dev/null;    tga tga24.tga
convert src.png ppm:- | ppmtotga -rgb > tga24rle.tga 2>/dev/null;        tga tga24rle.tga
convert src200.png ppm:- | ppmtotga -cmap -norle > tga8.tga 2>/dev/null; tga tga8.tga
convert src200.png ppm:- | ppmtotga -cmap > tga8rle.tga 2>/dev/null;     tga tga8rle.tga
convert src.png -colorspace Gray pgm:- | ppmtotga -mono > tgagrey.tga 2>/dev/null; tga tgagrey.tga
convert src.png -depth 8 -compress RLE tgaim.tga;                       tga tgaim.tga
convert src.png -depth 8 -alpha set -channel A -fx "i/w" +channel tgaim32.tga; tga tgaim32.tga
tgatoppm -alphaout=tgaim32.pgm tgaim32.tga > /dev/null 2>&1 && convert tgaim32.pgm -depth 8 gray:tgaim32.tga.alpha
python3 - <<'PY'
import struct
w, h = 7, 5
def header(kind, depth, desc, cmap=b"", mapbits=0):
    n = len(cmap) // max(1, mapbits // 8)
    return struct.pack("<BBBHHBHHHHBB", 0, 1 if cmap else 0, kind, 0, n, mapbits, 0, 0, w, h, depth, desc) + cmap
px = [[((x * 40) % 256, (y * 60) % 256, (x * y * 9) % 256) for x in range(w)] for y in range(h)]
def rows24(order):
    return b"".join(bytes([b, g, r]) for y in order for (r, g, b) in px[y])
# Top-down (bit 5) and right-to-left (bit 4): the file's first row is the top row.
open("tgatopdown.tga", "wb").write(header(2, 24, 0x20) + rows24(range(h)))
for name in ("tgatopdown.tga", "tgaright.tga"):
    open(name + ".rgb", "wb").write(b"".join(bytes(p) for y in range(h) for p in px[y]))
open("tgaright.tga", "wb").write(header(2, 24, 0x10) + b"".join(
    bytes([b, g, r]) for y in reversed(range(h)) for (r, g, b) in reversed(px[y])))
# One run-length stream whose packets cross rows.
flat = [p for y in reversed(range(h)) for p in px[y]]
data = bytearray()
i = 0
while i < len(flat):
    if i + 3 <= len(flat) and i % 4 == 2:
        data += bytes([0x82]) + bytes([flat[i][2], flat[i][1], flat[i][0]])
        flat[i + 1] = flat[i + 2] = flat[i]
        i += 3
    else:
        n = min(5, len(flat) - i)
        data += bytes([n - 1]) + b"".join(bytes([b, g, r]) for (r, g, b) in flat[i:i + n])
        i += n
open("tgacross.tga", "wb").write(header(10, 24, 0) + bytes(data))
# 16-bit pixels: 5 bits a channel, expanded by shifting (v << 3).
vals = [[(x * 4681 + y * 1234) & 0x7FFF for x in range(w)] for y in range(h)]
open("tga16.tga", "wb").write(header(2, 16, 0) + b"".join(
    struct.pack("<H", vals[y][x]) for y in reversed(range(h)) for x in range(w)))
open("tga16.tga.rgb", "wb").write(b"".join(
    bytes([(v >> 7) & 0xF8, (v >> 2) & 0xF8, (v & 0x1F) << 3]) for y in range(h) for v in vals[y]))
PY
echo "tga tgatopdown.tga" >> "$manifest"
echo "tga tgaright.tga" >> "$manifest"
convert tgacross.tga -alpha off -depth 8 rgb:tgacross.tga.rgb 2>/dev/null || true
python3 - <<'PY'
# ImageMagick stops runs at row ends; the reference is the run stream decoded whole.
import struct
d = open("tgacross.tga", "rb").read()
w, h = struct.unpack("<HH", d[12:16])
p, out = 18, []
while len(out) < w * h:
    c = d[p]; p += 1
    if c & 0x80:
        out += [d[p:p + 3]] * ((c & 0x7F) + 1); p += 3
    else:
        for _ in range(c + 1):
            out.append(d[p:p + 3]); p += 3
rows = [out[y * w:(y + 1) * w] for y in range(h)]
open("tgacross.tga.rgb", "wb").write(b"".join(bytes([q[2], q[1], q[0]]) for row in reversed(rows) for q in row))
PY
echo "tga tgacross.tga" >> "$manifest"
echo "tga tga16.tga" >> "$manifest"

# PCX files from netpbm and ImageMagick: 1 to 4 planes of 1 bit, packed 2 and
# 4 bits, 8 bits with a palette, 24 bits in 3 planes.
pcx_rgb() { pcxtoppm "$1" 2>/dev/null | convert ppm:- -depth 8 "rgb:$1.rgb"; }
pcx() { # netpbm's reader: ImageMagick reads some two-tone files inverted
    later pcx_rgb "$1"
    echo "pcx $1" >> "$manifest"
}
convert src.png ppm:- | ppmtopcx -24bit > pcx24.pcx 2>/dev/null;              pcx pcx24.pcx
convert src200.png ppm:- | ppmtopcx -8bit > pcx8.pcx 2>/dev/null;             pcx pcx8.pcx
convert src16.png ppm:- | ppmtopcx -planes 4 > pcx4p.pcx 2>/dev/null;         pcx pcx4p.pcx
convert src16.png ppm:- | ppmtopcx -packed > pcx4.pcx 2>/dev/null;            pcx pcx4.pcx
convert src.png -colors 4 ppm:- | ppmtopcx -packed > pcx2.pcx 2>/dev/null;    pcx pcx2.pcx
convert src.png -colors 4 ppm:- | ppmtopcx -planes 2 > pcx2p.pcx 2>/dev/null; pcx pcx2p.pcx
convert src.png -colors 8 ppm:- | ppmtopcx -planes 3 > pcx3p.pcx 2>/dev/null; pcx pcx3p.pcx
convert src2.png -monochrome ppm:- | ppmtopcx > pcx1.pcx 2>/dev/null;          pcx pcx1.pcx
convert src.png pcxim.pcx;                                                    pcx pcxim.pcx
convert src200.png -type Palette pcxim8.pcx;                                  pcx pcxim8.pcx

# WBMP files from netpbm at widths around the one-byte size limit.
for wb in 16 127 128 200; do
    convert src2.png -resize "${wb}x9!" -monochrome pbm:- | pbmtowbmp > "wbmp$wb.wbmp"
    convert src2.png -resize "${wb}x9!" -monochrome -depth 8 "rgb:wbmp$wb.wbmp.rgb"
    echo "wbmp wbmp$wb.wbmp" >> "$manifest"
done

# Transforms that ImageMagick computes the same way, as raw RGB of the result.
convert src.png -resize 40x24! -type TrueColor BMP3:t_src.bmp
transform() { # name, ImageMagick options...
    local name="$1"; shift
    convert t_src.bmp "$@" -depth 8 "rgb:t_$name.rgb"
    echo "$name $(convert t_src.bmp "$@" -format '%w %h' info:)" >> transforms.txt
}
: > transforms.txt
transform flip -flip
transform mirror -flop
transform right -rotate 90
transform left -rotate -90
transform half -rotate 180
transform scale2 -scale 20x12!
transform scale4 -scale 10x6!
transform grey -grayscale Rec601Luma
finish
