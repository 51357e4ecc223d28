#!/usr/bin/env bash
# Makes the oracle data of the Targa, PCX, Photoshop, SGI, portable pixmap,
# GIF and Photo CD readers in $1: files written by ImageMagick and netpbm
# (and a few made here byte by byte where no tool writes the variant), and
# ImageMagick's decode of each as an 8-bit PPM or PAM named <file>.ppm / .pam.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

convert -seed 7 -size 61x43 plasma:red-blue -depth 8 src.ppm
convert src.ppm -colors 14 -depth 8 src16.ppm
convert src.ppm -colorspace gray -depth 8 srcgrey.pgm
convert srcgrey.pgm -threshold 50% -depth 8 srcbw.pgm
convert -seed 9 -size 1200x900 plasma:green-yellow -depth 8 big.ppm

# ---- Targa
ppmtotga -rgb src.ppm > tga_rgb_rle.tga 2>/dev/null
ppmtotga -rgb -norle src.ppm > tga_rgb_raw.tga 2>/dev/null
ppmtotga -cmap src16.ppm > tga_cmap_rle.tga 2>/dev/null
ppmtotga -cmap -norle src16.ppm > tga_cmap_raw.tga 2>/dev/null
ppmtotga -mono srcgrey.pgm > tga_grey_rle.tga 2>/dev/null
ppmtotga -mono -norle srcgrey.pgm > tga_grey_raw.tga 2>/dev/null
convert src.ppm -orient TopLeft -compress none tga_rgb_topdown.tga
convert src.ppm -orient TopLeft -compress RLE tga_rgb_topdown_rle.tga
convert src.ppm -alpha set -channel A -fx 'i/w' +channel -orient TopLeft -compress RLE tga_rgba_rle.tga
convert src.ppm -alpha set -channel A -fx 'j/h' +channel -orient TopLeft -compress none tga_rgba_raw.tga
convert src16.ppm -type palette -orient TopLeft -compress RLE tga_cmap_im.tga
# 16-bit pixels, top-down and bottom-up, with run-length packets that run on
# from one row into the next; and a colour map of 16-bit entries.
python3 - <<'PY'
import struct
def ppm(path):
    data = open(path, 'rb').read()
    parts = data.split(maxsplit=4)
    w, h = int(parts[1]), int(parts[2])
    return w, h, parts[4][:w * h * 3]
w, h, px = ppm('src.ppm')
def word(i):
    r, g, b = px[3 * i], px[3 * i + 1], px[3 * i + 2]
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
def rle(pixels, size):
    # runs of equal pixels as run packets, the rest as literal packets, over
    # the whole image (packets cross rows)
    out = bytearray(); i = 0
    while i < len(pixels):
        j = i
        while j + 1 < len(pixels) and pixels[j + 1] == pixels[i] and j - i < 127:
            j += 1
        if j > i:
            out.append(0x80 | (j - i)); out += pixels[i]; i = j + 1
        else:
            k = i
            while k + 1 < len(pixels) and pixels[k + 1] != pixels[k] and k - i < 127:
                k += 1
            out.append(k - i)
            for p in pixels[i:k + 1]:
                out += p
            i = k + 1
    return bytes(out)
def header(kind, bits, desc, cmap=(0, 0, 0, 0)):
    ctype, start, length, esize = cmap
    return struct.pack('<BBBHHBHHHHBB', 0, ctype, kind, start, length, esize, 0, 0, w, h, bits, desc)
words = [struct.pack('<H', word(i)) for i in range(w * h)]
rows_bottom_up = [words[y * w:(y + 1) * w] for y in reversed(range(h))]
flat_bu = [p for r in rows_bottom_up for p in r]
# Long runs: a flat band so that packets certainly cross rows.
band = [struct.pack('<H', 0x7C00)] * (w * 3)
open('tga_16_raw.tga', 'wb').write(header(2, 16, 0) + b''.join(flat_bu))
open('tga_16_rle_topdown.tga', 'wb').write(header(10, 16, 0x20) + rle(band + words[w * 3:], 2))
open('tga_15_rle.tga', 'wb').write(header(10, 15, 0) + rle(flat_bu, 2))
# Colour map of 16-bit entries starting at index 10.
pal = [(i * 17) & 0x7FFF for i in range(20)]
idx = bytes((10 + (px[3 * i] * 20 // 256)) for i in range(w * h))
cm = b''.join(struct.pack('<H', v) for v in pal)
open('tga_cmap16_start10.tga', 'wb').write(header(1, 8, 0x20, (1, 10, 20, 16)) + cm + idx)
PY

# ---- PCX
ppmtopcx src16.ppm > pcx_planes4.pcx 2>/dev/null
ppmtopcx -planes 3 src16.ppm > pcx_planes3.pcx 2>/dev/null
ppmtopcx -packed src16.ppm > pcx_packed4.pcx 2>/dev/null
ppmtopcx -8bit src16.ppm > pcx_8bit.pcx 2>/dev/null
ppmtopcx -24bit src.ppm > pcx_24bit.pcx 2>/dev/null
pgmtopbm srcbw.pgm 2>/dev/null | ppmtopcx > pcx_1bit.pcx 2>/dev/null
convert src.ppm -resize 13x5! -depth 8 small.ppm
convert small.ppm -threshold 50% -depth 8 smallbw.pgm
pgmtopbm smallbw.pgm 2>/dev/null | ppmtopcx > pcx_1bit_small.pcx 2>/dev/null
ppmtopcx -24bit small.ppm > pcx_24bit_small.pcx 2>/dev/null
convert src.ppm -compress RLE pcx_im24.pcx
convert src16.ppm -type palette pcx_im8.pcx

# ---- Photoshop
convert src.ppm -compress RLE psd_rgb_rle.psd
convert src.ppm -compress None psd_rgb_raw.psd
convert src.ppm -alpha set -channel A -fx 'i/w' +channel -compress RLE psd_rgba.psd
convert src.ppm -depth 16 -compress RLE psd_rgb16.psd
convert src.ppm -depth 16 -compress None psd_rgb16_raw.psd
convert srcgrey.pgm -compress RLE psd_grey_rle.psd
convert srcgrey.pgm -compress None psd_grey_raw.psd
convert src16.ppm -type palette -compress RLE psd_indexed.psd
convert src.ppm -colorspace CMYK -compress RLE psd_cmyk.psd
convert src.ppm -colorspace CMYK -compress None psd_cmyk_raw.psd
for f in psd_*.psd; do
    case "$f" in
    # This ImageMagick cannot read back the indexed files it writes; the
    # colour table holds the source's 14 colours exactly.
    psd_indexed.psd) cp src16.ppm "$f.ppm" ;;
    # Its decode of the merged RGBA image mixes in the alpha; the colour
    # channels are stored as the source's.
    psd_rgba.psd) cp src.ppm "$f.ppm" ;;
    *) convert "$f[0]" -alpha off -colorspace sRGB -depth 8 "$f.ppm" ;;
    esac
done

# ---- Portable pixmaps, text and raw, 8 and 16 bits per sample.
convert src.ppm -compress none pnm_p3.ppm
convert srcgrey.pgm -compress none pnm_p2.pgm
convert srcbw.pgm -compress none pnm_p1.pbm
cp src.ppm pnm_p6.ppm
cp srcgrey.pgm pnm_p5.pgm
convert srcbw.pgm pnm_p4.pbm
convert src.ppm -depth 16 pnm_p6_16.ppm
convert srcgrey.pgm -depth 16 -compress none pnm_p2_16.pgm
pnmtopnm -plain < pnm_p4.pbm > pnm_p1_netpbm.pbm 2>/dev/null
for f in pnm_*; do
    convert "$f" -depth 8 "$f.ppm"
done

# ---- SGI: netpbm and ImageMagick, run-length and verbatim, 1 to 4 channels,
# 1 and 2 bytes per sample; both decoders must agree.
pnmtosgi -rle src.ppm > sgi_rgb_rle.sgi 2>/dev/null
pnmtosgi -verbatim src.ppm > sgi_rgb_raw.sgi 2>/dev/null
pnmtosgi -rle srcgrey.pgm > sgi_grey_rle.bw 2>/dev/null
pnmtosgi -verbatim srcgrey.pgm > sgi_grey_raw.bw 2>/dev/null
convert src.ppm -compress RLE sgi_im_rle.sgi
convert src.ppm -depth 16 -compress None sgi_16_raw.sgi
convert src.ppm -alpha set -channel A -fx 'i/w' +channel -compress RLE sgi:sgi_rgba_rle.rgba
convert src.ppm -alpha set -channel A -fx 'j/h' +channel -compress None sgi:sgi_rgba_raw.rgba
for f in sgi_*; do
    convert "sgi:$f" -alpha off -depth 8 "$f.ppm"
    case "$f" in
    *.rgba) convert "sgi:$f" -depth 8 "$f.pam" ;;
    esac
    sgitopnm "$f" 2>/dev/null | convert - -depth 8 netpbm.ppm
    [ "$(compare -metric AE -alpha off "$f.ppm" netpbm.ppm null: 2>&1)" = 0 ] || { echo "decoders differ on $f"; exit 1; }
done
rm -f netpbm.ppm

# ---- GIF: the first image of files from ImageMagick and netpbm; one with a
# delay of 44 (0x2C, a comma) in its graphic control extension.
convert src16.ppm gif_im.gif
convert -delay 44 src16.ppm gif_delay44.gif
convert srcgrey.pgm gif_grey.gif
ppmtogif src16.ppm > gif_netpbm.gif 2>/dev/null
ppmtogif -interlace src16.ppm > gif_interlaced.gif 2>/dev/null
convert src.ppm -interlace GIF gif_im_interlaced.gif
for f in gif_*.gif; do
    giftopnm "$f" 2>/dev/null | convert - -depth 8 "$f.ppm"
    [ "$(compare -metric AE -alpha off "$f[0]" "$f.ppm" null: 2>&1)" = 0 ] || { echo "decoders differ on $f"; exit 1; }
done

# ---- Photo CD: an image pack from ImageMagick, its decode at the three base
# resolutions, and copies with the other orientations patched in.
convert -seed 3 -size 768x512 plasma:red-green -depth 8 pcdsrc.ppm
convert pcdsrc.ppm PCD:pcd_plain.pcd
convert -size 192x128 pcd_plain.pcd -depth 8 pcd_plain.pcd.0.ppm
convert -size 384x256 pcd_plain.pcd -depth 8 pcd_plain.pcd.1.ppm
convert pcd_plain.pcd -depth 8 pcd_plain.pcd.2.ppm
python3 - <<'PY'
data = bytearray(open('pcd_plain.pcd', 'rb').read())
for o in (1, 2, 3):
    data[0x2F84B] = (data[0x2F84B] & ~3) | o
    open('pcd_orient%d.pcd' % o, 'wb').write(data)
PY

# ---- Large files for the fitted target.
ppmtotga -rgb big.ppm > big.tga 2>/dev/null
ppmtopcx -24bit big.ppm > big.pcx 2>/dev/null
convert big.ppm -compress RLE big.psd

# The decodes, all at 8 bits. This ImageMagick turns bottom-up Targa files
# upside down (and writes its own that way unless told the orientation) and
# shows 1-bit PCX files inverted, so netpbm's decoders are the oracle for
# those formats, and ImageMagick's for the alpha of the top-down files.
for f in *.tga; do
    tgatoppm "$f" 2>/dev/null | convert - -depth 8 "$f.ppm"
    case "$f" in
    tga_rgba*) convert "$f" -depth 8 "$f.pam" ;;
    esac
done
for f in *.pcx; do
    pcxtoppm "$f" 2>/dev/null | convert - -depth 8 "$f.ppm"
done
for f in *.pcx *.tga; do
    # Both decoders must agree where ImageMagick reads the file right.
    case "$f" in
    tga_rgb_topdown*|tga_rgba*|pcx_24bit*|pcx_8bit*|pcx_im*|pcx_packed4*)
        [ "$(compare -metric AE -alpha off "$f" "$f.ppm" null: 2>&1)" = 0 ] || { echo "decoders differ on $f"; exit 1; } ;;
    esac
done
