#!/usr/bin/env bash
# Makes the JPEG decoder's oracle data in $1: JPEG files written by cjpeg and
# ImageMagick, and djpeg's decodes of them (PNM) at every scale, with the
# options that the JPEG class's settings correspond to.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# Photo-like sources: fractal plasma, fixed seeds.
convert -seed 3 -size 173x97 plasma:red-blue -depth 8 src.ppm
convert -seed 5 -size 640x480 plasma:green-yellow -depth 8 big.ppm
for size in 1x1 1x57 57x1 17x13 16x1 16x50 16x200; do
    convert src.ppm -crop "${size}+3+2" +repage -depth 8 "crop$size.ppm"
done

cjpeg -quality 85 -outfile base420.jpg src.ppm
cjpeg -sample 1x1 -outfile base444.jpg src.ppm
cjpeg -progressive -outfile prog.jpg src.ppm
cjpeg -restart 1 -outfile restart.jpg src.ppm
cjpeg -restart 5B -outfile restartb.jpg src.ppm
cjpeg -grayscale -outfile grey.jpg src.ppm
convert src.ppm -quality 85 imq85.jpg
convert src.ppm -interlace Plane -quality 70 improg.jpg
convert src.ppm -colorspace CMYK cmyk.jpg
convert src.ppm -colorspace CMYK -interlace Plane cmykprog.jpg
cjpeg -outfile big.jpg big.ppm
cjpeg -outfile t1x1.jpg crop1x1.ppm
cjpeg -outfile t1x57.jpg crop1x57.ppm
cjpeg -outfile t57x1.jpg crop57x1.ppm
cjpeg -outfile t17x13.jpg crop17x13.ppm
cjpeg -outfile h1.jpg crop16x1.ppm
cjpeg -outfile h50.jpg crop16x50.ppm
cjpeg -outfile h200.jpg crop16x200.ppm
cjpeg -progressive -outfile h200prog.jpg crop16x200.ppm
# Cut short inside the entropy-coded data, and with scan bytes overwritten.
size=$(stat -c %s base420.jpg)
head -c $((size * 6 / 10)) base420.jpg > truncated.jpg
cp base420.jpg corrupt.jpg
printf '\xff\x00\x12\x34\x56\x78\x9a\xbc\xde\xf0' | dd of=corrupt.jpg bs=1 seek=$((size / 2)) conv=notrunc status=none

# One colour over a large area, in every coding: small files near the densest
# encoding, which must still decode (at full size only).
convert -size 1024x768 'xc:rgb(200,100,50)' -depth 8 plainsrc.ppm
cjpeg -optimize -outfile plain_opt.jpg plainsrc.ppm
cjpeg -progressive -outfile plain_prog.jpg plainsrc.ppm
cjpeg -grayscale -progressive -outfile plain_greyprog.jpg plainsrc.ppm
cjpeg -arithmetic -outfile plain_arith.jpg plainsrc.ppm
for name in plain_opt plain_prog plain_arith; do
    djpeg -pnm -outfile "$name.plain.s1.pnm" "$name.jpg"
done
djpeg -pnm -colors 236 -outfile plain_greyprog.plain.s1.pnm plain_greyprog.jpg
rm plainsrc.ppm

# djpeg reads damaged files with warnings and exit status 2.
decode() { # name variant djpeg-options...
    local name=$1 variant=$2
    shift 2
    for n in 1 2 4 8; do
        djpeg -scale "1/$n" "$@" -pnm -outfile "$name.$variant.s$n.pnm" "$name.jpg" 2>/dev/null || [ $? -eq 2 ]
    done
}
for name in base420 base444 prog restart restartb imq85 improg cmyk cmykprog big t1x1 t1x57 t57x1 t17x13 h200prog truncated corrupt; do
    decode "$name" plain
done
# The fitted decode's scales of whole eighths.
for name in big t1x57 base420; do
    for k in 1 2 3 4 5 6 7; do
        djpeg -scale "$k/8" -pnm -outfile "$name.plain.e$k.pnm" "$name.jpg"
    done
done
# Greyscale output is quantized to 236 levels.
decode grey plain -colors 236
decode base420 colors -colors 236
decode base420 grayopt -grayscale -colors 236
decode base420 fast -dct fast
decode base420 fastcolors -dct fast -onepass -dither ordered -colors 236
# A caller's palette of 64 colours: djpeg -map quantizes to it as the class
# does with its palette handle.
convert src.ppm -colors 64 -unique-colors -depth 8 map.ppm
decode base420 map -map map.ppm
mkdir -p encoded
touch .made
