#!/usr/bin/env bash
# The real Pictarine on a folder, end to end: 200 photo-like JPEG files of
# 12 MP with EXIF data, and 2,000 of 640 x 480. The program is started on an
# empty folder with settings of its own (a 1280 x 1024 window, Tagloom
# registered in the prefix), then the folder is typed into its address box:
# from there to the progress bar going (the last thumbnail made), the first
# screenful, read from the screen, and the program's peak memory
# (pictarine_folder_timer.py driving pictarine_folder_bench). Against
# vipsthumbnail making 120 x 100 thumbnails of the same files on one thread.
# Timing: ours from the folder's selection, so the program's start-up is not
# in it; vipsthumbnail as one process over the folder, less its start-up on
# one 8 x 8 JPEG in the same run.
# Usage: pictarine_folder_vs_vips.sh "<wine runner>" <pictarine_folder_bench.exe> <Pictarine.exe> <Tagloom.dll>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
display=$(cat "$(awk '{print $2}' <<< "$runner")/display")
exe=$3
dll=$4
big=$(jpeg200_exif_folder)
small=$(jpeg2000_vga_folder)
$runner regsvr32 /s "$(windows_path "$runner" "$dll")"
bench_workdir
make_tiny_inputs "$work"
mkdir "$work/empty" "$work/vips"

# A fresh copy of the program with its pictures and settings, so that no
# stored folder or window of an earlier run counts.
fresh_program() {
    rm -rf "$work/program"
    mkdir "$work/program"
    cp "$exe" "$work/program/"
    cp -r "$(dirname "$exe")/art" "$work/program/"
    printf '[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1280\r\nHeight=1024\r\n[Path]\r\nFolders=%s\r\n[Startup]\r\nShowAbout=0\r\nShowTips=0\r\n' \
        "$(windows_path "$runner" "$work/empty")" > "$work/program/Pictarine.ini"
}

vips() { # files...
    env VIPS_CONCURRENCY=1 vipsthumbnail --vips-concurrency=1 -s 120x100 -o "$work/vips/%s.jpg" "$@" 2>/dev/null
}
vips_start_us=$(best_us 3 vips "$work/tiny.jpg")

for folder in "$big" "$small"; do
    count=$(ls "$folder"/*.jpg | wc -l)
    fresh_program
    ours=$(/usr/bin/python3 "$bench_dir/pictarine_folder_timer.py" "$display" "$runner" "$bench" \
        "$work/program/Pictarine.exe" "$work/empty" "$folder")
    vips_ms=$(net_ms "$(best_us 1 vips "$folder"/*.jpg)" "$vips_start_us")
    size=$(identify -format '%wx%h' "$(ls "$folder"/*.jpg | head -1)")
    echo "$count JPEG files of $size, from the folder's selection to the last thumbnail:"
    awk -v t="$(field total <<< "$ours")" -v f="$(field first_screen <<< "$ours")" -v v="$vips_ms" -v n="$count" \
        -v p="$(field peak_private_mb <<< "$ours")" -v w="$(field peak_working_set_mb <<< "$ours")" 'BEGIN {
        printf "  Pictarine.exe            %9.1f ms (%.2f ms a file), first screenful %.1f ms\n", t, t / n, f
        printf "  vipsthumbnail, one thread %8.1f ms (%.2f ms a file)  (ours / vips %.3f)\n", v, v / n, t / v
        printf "  Pictarine peak memory: %.1f MB private, %.1f MB working set\n", p, w }'
done
