#!/usr/bin/env bash
# The other tools' side of the Windows painter test: animations of opaque
# frames that keep (0, 1) or restore (3) what was below, with each frame as
# ImageMagick composes it (NAME.im-N.rgb) and as gifsicle does (NAME.gs-N.rgb).
#   gif_coalesce_oracle.sh DIR
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
dir="$1"
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
"$convert" -size 12x10 plasma:red-blue +dither -colors 32 f0.gif
"$convert" -size 5x4 plasma:green-yellow +dither -colors 16 f1.gif
"$convert" -size 6x3 gradient:white-black +dither -colors 8 f2.gif
"$convert" -size 4x6 plasma:cyan-magenta +dither -colors 16 f3.gif
"$convert" -delay 5 -dispose none -page +0+0 f0.gif -dispose previous -page +3+2 f1.gif \
    -dispose none -page +5+6 f2.gif -dispose previous -page +1+1 f3.gif -dispose none -page +7+0 f1.gif kept.gif
"$convert" -delay 5 -dispose undefined -page +0+0 f0.gif -dispose previous -page +3+2 f1.gif \
    -dispose previous -page +5+6 f2.gif -dispose none -page +1+1 f3.gif -dispose undefined -page +7+0 f1.gif \
    -dispose previous -page +0+5 f2.gif restored.gif
for name in kept restored; do
    # One global table, which gifsicle needs to compose.
    gifsicle --no-warnings --colors 255 "$name.gif" -o "$name.global.gif"
    mv "$name.global.gif" "$name.gif"
    "$convert" "$name.gif" -coalesce +adjoin -depth 8 "rgb:$name.im-%d.rgb"
    gifsicle --no-warnings -U "$name.gif" -o "$name.unopt.gif"
    "$convert" "$name.unopt.gif" +adjoin -depth 8 "rgb:$name.gs-%d.rgb"
done
rm -f f?.gif ./*.unopt.gif
