#!/usr/bin/env bash
# Draws the application's icon in the hicolor theme's sizes:
#   draw-icon.sh NAME ICONS_FOLDER  ->  ICONS_FOLDER/hicolor/<n>x<n>/apps/NAME.png
# The same blue rounded square as the installation's own a.png, its text
# shortened where the size leaves no room for three letters.
set -euo pipefail
name="${1:?usage: draw-icon.sh NAME ICONS_FOLDER}"
out="${2:?usage: draw-icon.sh NAME ICONS_FOLDER}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
command -v convert >/dev/null || { echo "draw-icon.sh: ImageMagick's convert is missing (package imagemagick)" >&2; exit 1; }
[ -r "$font" ] || { echo "draw-icon.sh: $font is missing (package fonts-dejavu-core)" >&2; exit 1; }

for size in 16 24 32 48 64 128 256; do
    m=$((size - 1)) r=$((size / 5))
    if [ "$size" -lt 32 ]; then text=M points=$((size * 3 / 4)); else text=MGX points=$((size * 9 / 28)); fi
    mkdir -p "$out/hicolor/${size}x${size}/apps"
    convert -size "${size}x${size}" xc:none \
        -fill "#1f5fa8" -stroke "#00000060" -strokewidth 1 -draw "roundrectangle 0,0 $m,$m $r,$r" \
        -stroke none -fill white -font "$font" -pointsize "$points" \
        -gravity center -annotate +0+0 "$text" \
        -strip "PNG32:$out/hicolor/${size}x${size}/apps/$name.png"
done
