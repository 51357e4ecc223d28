#!/usr/bin/env bash
# Builds the win64 flavour and runs the benchmarks, each against a peer tool
# doing the same job on the same input in the same run. Both sides are timed
# the same way: ours inside the process, a peer inside its own (Pillow,
# tjbench) or as a whole process less its start-up on a trivial input.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

build="$(pwd)/build/win64"
runner="$(pwd)/tools/wine-run.sh $build/wine"
tools/wine-run.sh "$build/wine" --start
trap 'tools/wine-run.sh "$build/wine" --stop' EXIT

echo "== pellow: SWF from 100 JPEG frames, against ffmpeg"
bash bench/pellow_vs_ffmpeg.sh "$runner" "$build/bench/pellow_bench.exe"

echo "== JPEG: decoding a 12 MP photo, against Pillow, tjbench and djpeg"
bash bench/jpeg_vs_djpeg.sh "$runner" "$build/bench/jpeg_bench.exe"

echo "== morph engine: one frame at 640x480 and 1024x768, and a 30-frame movie as AVI and GIF, against ImageMagick and ffmpeg"
bash bench/morph_vs_imagemagick.sh "$runner" "$build/bench/morph_bench.exe" "$build/bench/movie_bench.exe"

echo "== Tagloom: EXIF of 500 JPEG files through the COM object, against exiftool and exiv2"
bash bench/tagloom_vs_exiftool.sh "$runner" "$build/bench/tagloom_bench.exe" "$build/tagloom/com/Tagloom.dll"

echo "== imagelib: BMP, resample and rotate of 12 megapixels, against ImageMagick"
bash bench/imagelib_vs_imagemagick.sh "$runner" "$build/bench/imagelib_bench.exe"

echo "== effects: each routine on 12 MP, against ImageMagick on one core"
bash bench/effects_vs_imagemagick.sh "$runner" "$build/bench/effects_bench.exe"

echo "== TIFF: decoding 12 MP LZW and Deflate files, against Pillow (libtiff), tifftopnm and ImageMagick"
bash bench/tiff_vs_tifftopnm.sh "$runner" "$build/bench/tiff_bench.exe"

echo "== thumbnails: 200 JPEG files of 12 MP, against vipsthumbnail and ImageMagick on one thread"
bash bench/thumbnails_vs_vips.sh "$runner" "$build/bench/thumbnail_bench.exe"

echo "== contact sheet: nine JPEG files of 12 MP on a 3 x 3 sheet, against ImageMagick's montage on one thread"
bash bench/contact_sheet_vs_montage.sh "$runner" "$build/bench/contact_sheet_bench.exe"

echo "== e-mail: JPEG copies of twenty BMP files of 12 MP, against ImageMagick's convert on one thread"
bash bench/email_vs_convert.sh "$runner" "$build/bench/email_bench.exe"

echo "== screen capture: the whole screen saved as a BMP file, against ImageMagick's import -window root"
bash bench/capture_vs_import.sh "$runner" "$build/bench/capture_bench.exe"

echo "== hot key: Pictarine idle while its hot-key thread polls, unarmed, with the capture dialog open and armed, against Notepad"
bash bench/hotkey_idle_vs_notepad.sh "$runner" "$build/pictarine/browser/Pictarine.exe" \
    "$build/pictarine/browser/tests/window_probe.exe"

echo "== thumbnail browser: 200 JPEG files of 12 MP with EXIF, SetFolder to OnComplete, against vipsthumbnail on one thread"
bash bench/thumbnail_browser_vs_vips.sh "$runner" "$build/bench/thumbnail_browser_bench.exe" "$build/tagloom/com/Tagloom.dll"

echo "== Pictarine on a folder: 200 JPEG files of 12 MP with EXIF and 2,000 of 640x480, from the folder's selection to the last thumbnail, against vipsthumbnail on one thread"
bash bench/pictarine_folder_vs_vips.sh "$runner" "$build/bench/pictarine_folder_bench.exe" "$build/pictarine/browser/Pictarine.exe" "$build/tagloom/com/Tagloom.dll"

echo "== readers: Targa, PCX and Photoshop of 12 megapixels, against Pillow, netpbm and ImageMagick"
bash bench/readers_vs_netpbm.sh "$runner" "$build/bench/readers_bench.exe"

echo "== imagelib codecs: JPEG, PNG, GIF, TIFF, TGA and PCX of 12 megapixels, against Pillow, djpeg, cjpeg and ImageMagick"
bash bench/codecs_vs_tools.sh "$runner" "$build/bench/codec_bench.exe"

echo "== image view: a 24 MP JPEG fitted into 1280x1024, first band and complete view, against vipsthumbnail on one thread"
bash bench/viewer_vs_vips.sh "$runner" "$build/bench/viewer_bench.exe"

echo "== GIF module: a 200-frame animation and 12 MP reductions to a palette, against ImageMagick on one thread"
bash bench/gif_vs_imagemagick.sh "$runner" "$build/bench/gif_bench.exe"

echo "== GIF in the browser: a 300-frame animation composed and 200 GIF thumbnails, against ImageMagick on one thread"
bash bench/gif_view_vs_imagemagick.sh "$runner" "$build/bench/gif_view_bench.exe"

echo "== GIF drawing: a 300-frame animation rendered and composed by a painter and 200 GIF thumbnails, against ImageMagick on one thread"
bash bench/gif_painter_vs_imagemagick.sh "$runner" "$build/bench/gif_painter_bench.exe"

echo "== sizing bars: a shared-edge drag step with three bars in a row (full-window dragging), against the frame's layout with three fixed bars; a non-client repaint"
$runner "$build/bench/resizable_bar_bench.exe" | tr -d '\r' | awk '
    { v[$1] = $2 }
    END {
        printf "  drag step %.3f ms, layout with sizing bars %.3f ms, with fixed bars %.3f ms (%.1fx), non-client repaint %.3f ms\n",
               v["move_shared_edge"], v["layout_sizing_row"], v["layout_fixed_row"],
               v["layout_sizing_row"] / v["layout_fixed_row"], v["nonclient_paint"]
    }'

echo "== idle: Pictarine on the sample folder and Warpwright without a project left alone for 10 s, against Wine's Notepad"
bash bench/idle_vs_notepad.sh "$runner" "$build/pictarine/browser/Pictarine.exe" \
    "$build/warpwright/app/frame/Warpwright.exe" "$build/samples"
