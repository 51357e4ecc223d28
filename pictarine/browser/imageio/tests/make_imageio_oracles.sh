#!/usr/bin/env bash
# Makes the image input's oracle data in $1: photo-like sources, ImageMagick's
# box averages of them (-scale), JPEG files with djpeg's decodes at every
# scale, and one file per format ImageMagick writes, each with ImageMagick's
# own decode as PPM.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
# The real ImageMagick 6, named in full: another convert may come first on PATH.
im=/usr/bin/convert-im6.q16

$im -seed 3 -size 640x480 plasma:red-blue -depth 8 plasma.ppm
$im -seed 4 -size 640x480 xc: +noise Random -depth 8 noise.ppm
$im -seed 5 -size 1x1000 plasma:green-yellow -depth 8 thin.ppm
scale() { # name WxH
    $im "$1.ppm" -scale "$2!" -depth 8 "$1.scale$2.ppm"
}
for s in 120x90 77x58 333x250 640x240; do scale plasma $s; done
for s in 120x90 31x23 1x1; do scale noise $s; done
scale thin 1x125

# JPEG thumbnails in a 120 x 100 box: full scale up to 240 x 200, then 1/2,
# 1/4 and 1/8.
# A greyscale JPEG decodes to 236 grey levels, as djpeg -colors 236 does.
jpeg() { # name WxH cjpeg-options...
    local name=$1 size=$2 colors=()
    shift 2
    $im -seed 7 -size "$size" plasma:orange-navy -depth 8 "$name.src.ppm"
    cjpeg "$@" -outfile "$name.jpg" "$name.src.ppm"
    [[ " $* " == *" -grayscale "* ]] && colors=(-colors 236)
    for n in 1 2 4 8; do
        djpeg -scale "1/$n" "${colors[@]}" -pnm -outfile "$name.s$n.pnm" "$name.jpg"
    done
}
jpeg j240x200 240x200
jpeg j100x80 100x80
jpeg j481x400 481x400
jpeg j400x300 400x300
jpeg j700x500 700x500
# Its fitted decode into 160 x 120 works at two eighths.
djpeg -scale 2/8 -pnm -outfile j700x500.e2.pnm j700x500.jpg
jpeg j2000x1500 2000x1500
jpeg j961x40 961x40
jpeg jprog 900x700 -progressive
jpeg jgrey 500x300 -grayscale
cp j481x400.jpg upper.JPEG
cp j481x400.jpg jpe.jpe
head -c 300 j2000x1500.jpg > truncated.jpg

# One file per format that ImageMagick writes, with its decode.
$im -seed 9 -size 600x400 plasma:teal-pink -depth 8 photo.ppm
$im -seed 9 -size 100x80 plasma:teal-pink -depth 8 small.ppm
decode() { # file
    case "$1" in
    # ImageMagick 6 reads the rows of Targa files against their orientation
    # bit; netpbm's reader honours it.
    *.tga) tgatoppm "$1" > "$1.ppm" ;;
    *) $im "$1" -depth 8 "ppm:$1.ppm" ;;
    esac
}
$im photo.ppm -type TrueColor bmp3:b24.bmp
$im small.ppm -type TrueColor bmp3:small.bmp
$im photo.ppm -colors 200 -type Palette bmp3:b8.bmp
$im photo.ppm -colors 200 -type Palette -compress RLE bmp3:b8rle.rle
$im photo.ppm -monochrome bmp3:b1.bmp
$im thin.ppm -type TrueColor bmp3:thin.bmp
cp b24.bmp b24.dib
$im photo.ppm tif:photo.tif
$im photo.ppm -colorspace Gray tif:grey.tiff
$im photo.ppm -compress LZW tif:lzw.tif
$im photo.ppm tga:photo.tga
for e in win vst vda icb; do cp photo.tga "photo.$e"; done
$im photo.ppm pcx:photo.pcx
cp photo.pcx photo.pcc
$im photo.ppm psd:photo.psd
cp photo.psd photo.pdd
$im photo.ppm -colorspace Gray pgm:photo.pgm
$im photo.ppm -monochrome pbm:photo.pbm
$im photo.ppm -colors 256 gif:photo.gif
$im small.ppm -resize 48x48! ico:photo.ico
$im photo.ppm sgi:photo.sgi
for f in b24.bmp small.bmp thin.bmp b8.bmp b8rle.rle b1.bmp b24.dib photo.tif grey.tiff lzw.tif photo.tga photo.pcx \
         photo.psd photo.pgm photo.pbm photo.gif photo.ico; do
    decode "$f"
done
for e in win vst vda icb; do cp photo.tga.ppm "photo.$e.ppm"; done
# Icons of 256 x 256 are stored as PNG: a photo, and shapes on a transparent
# ground (one of them half transparent), which the loaders draw on white.
$im small.ppm -resize 256x256! ico:png256.ico
$im -size 256x256 xc:none +antialias -fill 'rgb(0,240,120)' -draw 'rectangle 40,60 200,220' \
    -fill 'rgba(200,30,30,0.5)' -draw 'rectangle 100,0 255,100' ico:alpha256.ico
$im png256.ico -depth 8 ppm:png256.ico.ppm
$im alpha256.ico -background white -flatten -depth 8 ppm:alpha256.ico.ppm
cp photo.pcx.ppm photo.pcc.ppm
cp photo.psd.ppm photo.pdd.ppm
# The PPM fixture is its own decode.
cp photo.ppm photo.ppm.ppm

# A GIF animation: a red screen, then a blue square over it; its first frame.
$im -delay 10 -size 40x30 xc:red -page +5+5 -size 10x10 xc:blue -loop 0 gif:anim.gif
$im 'anim.gif[0]' -type TrueColor ppm:anim.gif.ppm
# A GIF whose logical screen and only frame are 0 x 0.
printf 'GIF89a\0\0\0\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\0\0\0\0\0\x02\x02\x4c\x01\0;' > empty.gif

# Broken files: a TIFF header with nothing after it, an empty BMP, text.
printf 'II*\0\x08\0\0\0' > cut.tif
: > empty.bmp
echo "not an image" > text.pcx
