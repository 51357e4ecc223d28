#!/usr/bin/env bash
# Makes the image view's oracle data in $1 with ImageMagick:
# - animated GIFs, each with its frames as ImageMagick decodes them (own size,
#   no composition), a manifest of what the file holds per frame, and the
#   frames as "convert -coalesce" composes them;
# - pictures for the view: photos in several formats, crops of one for the
#   panning test, a bottom-up Targa, and broken files.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
# The real ImageMagick 6, named in full: another convert may come first on PATH.
im=/usr/bin/convert-im6.q16
id=/usr/bin/identify-im6.q16

# ---- animations
# Few colours per frame, so that the GIF keeps them exactly.
frame() { # name WxH colour1 colour2
    $im -size "$2" xc:"$3" -fill "$4" -draw "rectangle 1,1 $(( ${2%x*} / 2 )),$(( ${2#*x} / 2 ))" "$1.png"
}
holed() { # name WxH colour: a frame whose red pixels are transparent
    $im -size "$2" xc:"$3" -fill red -draw "rectangle 0,0 $(( ${2%x*} / 2 )),$(( ${2#*x} / 3 ))" \
        -fill white -draw "point $(( ${2%x*} - 1 )),$(( ${2#*x} - 1 ))" -transparent red "$1.png"
}
$im -seed 21 -size 40x30 plasma:orange-navy -colors 24 -depth 8 screen.png
frame o1 20x10 teal yellow
frame o2 10x10 purple lime
frame o3 16x12 gray white
holed h1 20x10 yellow
frame p2 10x8 navy orange
holed h3 15x12 green
frame p4 8x8 maroon aqua
holed h5 12x12 olive
frame p6 6x6 black fuchsia
holed h0 20x16 blue

# Every frame opaque, disposal 0 (Undefined) and 1 (None): coalesce is exact.
$im -delay 10 -dispose Undefined -page 40x30+0+0 screen.png \
    -dispose None -page +5+5 o1.png \
    -dispose Undefined -page +25+15 o2.png \
    -dispose None -page +2+14 o3.png -loop 0 opaque.gif
# Transparent frames and every disposal method.
$im -delay 10 -dispose None -page 40x30+0+0 screen.png \
    -dispose Background -page +3+4 h1.png \
    -dispose Previous -page +20+10 p2.png \
    -dispose None -page +10+10 h3.png \
    -dispose Background -page +30+20 p4.png \
    -dispose Previous -page +26+16 h5.png \
    -dispose None -page +1+1 p6.png \
    -dispose Previous -page +0+0 o3.png -loop 0 mixed.gif
# A transparent first frame smaller than the screen.
$im -delay 10 -dispose None -page 40x30+10+7 h0.png \
    -dispose Background -page +0+0 o2.png \
    -dispose Previous -page +10+7 h0.png \
    -dispose None -page +24+14 o1.png -loop 0 firsttransparent.gif

for gif in opaque mixed firsttransparent; do
    # index disposal delay left top width height alpha
    $id -format "%s %D %T %X %Y %w %h %A\n" "$gif.gif" > "$gif.manifest"
    $im "$gif.gif" "$gif.f%d.pam"
    $im "$gif.gif" -coalesce "$gif.c%d.pam"
done

# ---- pictures for the view
$im -seed 9 -size 600x400 plasma:teal-pink -depth 8 photo.ppm
cjpeg -quality 92 -outfile photo.jpg photo.ppm
$im photo.ppm -type TrueColor bmp3:photo.bmp
$im photo.ppm tif:photo.tif
$im photo.ppm pcx:photo.pcx
$im photo.ppm psd:photo.psd
$im photo.ppm tga:photo.tga
$im -seed 10 -size 100x60 plasma:gold-green -depth 8 small.ppm
$im small.ppm -type TrueColor bmp3:small.bmp
# The same picture under names outside ASCII, with a space.
$im small.ppm -type TrueColor "bmp3:café 图片.bmp"
cjpeg -quality 100 -sample 1x1 -outfile "Été 2004.jpg" small.ppm
djpeg -pnm "Été 2004.jpg" > small.jpg.ppm

# Panning: a 900 x 700 bitmap and the crops a 300 x 200 view shows after
# each series of drags, clamped at the edges, and after the view grew and
# shrank at the bottom-right corner.
$im -seed 11 -size 900x700 plasma:red-blue -depth 8 pan.ppm
$im pan.ppm -type TrueColor bmp3:pan.bmp
for crop in 300x200+100+50 300x200+600+500 300x200+550+470 300x200+0+0 400x300+500+400 200x100+500+400; do
    $im pan.ppm -crop "$crop" +repage -depth 8 "pan.crop$crop.ppm"
done

# A Targa stored bottom-up (ImageMagick's default origin is the lower left).
# ImageMagick 6 writes and reads its rows against the orientation bit;
# netpbm's reader honours it and is the oracle.
$im -seed 12 -size 300x240 plasma:white-black -depth 8 bottomup.ppm
$im bottomup.ppm tga:bottomup.tga
tgatoppm bottomup.tga > bottomup.tga.ppm

# A large JPEG whose decode a stop cuts short.
$im -seed 13 -size 2400x1800 plasma:orange-navy -depth 8 large.ppm
cjpeg -quality 85 -outfile large.jpg large.ppm
rm large.ppm

# Broken files: a JPEG cut inside its headers and one cut in its data, a
# bitmap cut in its rows, and text under image names.
head -c 150 photo.jpg > cutheader.jpg
head -c 2000 photo.jpg > truncated.jpg
head -c 5000 photo.bmp > truncated.bmp
echo "not an image" > notimage.jpg
echo "not an image" > notimage.bmp
