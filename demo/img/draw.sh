#!/usr/bin/env bash
# Draws the demo installation's pictures into the folder given as argument:
# the application icon "a.png", 32x32 button and panel pictures and 16x16 ribbon
# page icons, each a coloured shape with a short text, so that every picture
# can be told apart at a glance. Each is drawn twice, for ordinary screens
# (name.png) and for screens of twice the resolution (name@2x.png, 64x64 for a
# 32x32 picture): the shape and text are drawn at each size, not magnified.
#
#   draw.sh OUTPUT_FOLDER
#   draw.sh --icon NAME ICONS_FOLDER   the application icon (the drawing of
#       a.png) in the hicolor theme's sizes: ICONS_FOLDER/hicolor/<n>x<n>/apps/NAME.png
#
# Needs ImageMagick's convert and the DejaVu fonts.
set -euo pipefail
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
command -v convert >/dev/null || { echo "draw.sh: ImageMagick's convert is missing (package imagemagick)" >&2; exit 1; }
[ -r "$font" ] || { echo "draw.sh: $font is missing (package fonts-dejavu-core)" >&2; exit 1; }

# render FILE PIXELS SIZE SHAPE COLOUR TEXT
#   One picture of SIZE (its size on an ordinary screen, 16 or 32) drawn on
#   PIXELS x PIXELS. SHAPE: square (rounded), circle, diamond or hexagon.
render() {
    local file=$1 pixels=$2 size=$3 shape=$4 colour=$5 text=$6
    local m=$((pixels - 1)) h=$((pixels / 2)) q=$((pixels / 4)) figure
    case "$shape" in
        square)  figure="roundrectangle 0,0 $m,$m $q,$q" ;;
        circle)  figure="circle $h,$h $h,0" ;;
        diamond) figure="polygon $h,0 $m,$h $h,$m 0,$h" ;;
        hexagon) figure="polygon $q,0 $((m - q)),0 $m,$h $((m - q)),$m $q,$m 0,$h" ;;
        *) echo "draw.sh: unknown shape $shape" >&2; return 1 ;;
    esac
    # The text shrinks with its length so that it stays inside the shape;
    # its size at 1x grows with the pixels.
    local chars=${#text} points
    if [ "$size" -le 16 ]; then
        points=$(( chars > 1 ? 7 : 10 ))
    else
        case "$chars" in 1) points=18 ;; 2) points=13 ;; *) points=10 ;; esac
        [ "$shape" = diamond ] && points=$((points - 3))
    fi
    points=$((points * pixels / size))
    local stroke=$(( pixels / size > 1 ? pixels / size : 1 ))
    convert -size "${pixels}x${pixels}" xc:none \
        -fill "$colour" -stroke "#00000060" -strokewidth "$stroke" -draw "$figure" \
        -stroke none -fill white -font "$font" -pointsize "$points" \
        -gravity center -annotate +0+0 "$text" \
        -strip "PNG32:$file"
}

if [ "${1:-}" = --icon ]; then
    name="${2:?usage: draw.sh --icon NAME ICONS_FOLDER}"
    icons="${3:?usage: draw.sh --icon NAME ICONS_FOLDER}"
    for pixels in 16 24 32 48 64 128 256; do
        mkdir -p "$icons/hicolor/${pixels}x${pixels}/apps"
        # Below 32 pixels there is no room for three letters.
        if [ "$pixels" -lt 32 ]; then
            render "$icons/hicolor/${pixels}x${pixels}/apps/$name.png" "$pixels" 16 square "#1f5fa8" "M"
        else
            render "$icons/hicolor/${pixels}x${pixels}/apps/$name.png" "$pixels" 32 square "#1f5fa8" "MGX"
        fi
    done
    exit 0
fi

out="${1:?usage: draw.sh OUTPUT_FOLDER}"
mkdir -p "$out"

# draw NAME SIZE SHAPE COLOUR TEXT: NAME.png and NAME@2x.png.
draw() {
    local name=$1 size=$2
    shift 2
    render "$out/$name.png" "$size" "$size" "$@"
    render "$out/$name@2x.png" $((size * 2)) "$size" "$@"
}

# The application icon, also the picture shown for any missing one.
draw a            32 square  "#1f5fa8" "MGX"

# Ribbon page icons, one per module page and one per common page.
draw m_a          16 square  "#6d4c9f" "A"
draw m_c          16 square  "#1f7a4d" "C"
draw m_t          16 square  "#b8860b" "T"
draw m_i          16 square  "#8b4513" "I"
draw m_p          16 square  "#2b6cb0" "P"
draw m_r          16 square  "#c2185b" "R"
draw m_d          16 square  "#37474f" "D"
draw pg_edit      16 circle  "#e65100" "E"
draw pg_view      16 circle  "#00838f" "V"
draw pg_server    16 circle  "#4e342e" "S"
draw pg_dev       16 circle  "#616161" "&"
draw pg_simple    16 circle  "#2e7d32" "s"

# Minimised panel pictures.
draw pn_people      32 hexagon "#1f7a4d" "Ti"
draw pn_data        32 hexagon "#2e7d32" "Do"
draw pn_menus       32 hexagon "#455a64" "Me"
draw pn_clipboard   32 hexagon "#e65100" "PP"
draw pn_print       32 hexagon "#5d4037" "Im"
draw pn_tabs        32 hexagon "#00838f" "On"
draw pn_tools       32 hexagon "#6a1b9a" "Ou"
draw pn_debug       32 hexagon "#616161" "Db"
draw pn_server      32 hexagon "#4e342e" "Sv"
draw pn_maintenance 32 hexagon "#ad1457" "Mt"

# Large button pictures.
draw customers     32 circle  "#1f7a4d" "Cl"
draw customer_new  32 circle  "#43a047" "C+"
draw invoices      32 square  "#2b6cb0" "Fa"
draw reports       32 square  "#00695c" "Ra"
draw revenue       32 square  "#558b2f" "CA"
draw unpaid        32 square  "#c62828" "Im"
draw debug         32 diamond "#616161" "Dg"
draw cut           32 circle  "#ef6c00" "✂"
draw copy          32 circle  "#f9a825" "Cp"
draw paste         32 circle  "#8d6e63" "Co"
draw print         32 square  "#5d4037" "Pr"
draw pdf           32 square  "#b71c1c" "PDF"
draw print_direct  32 square  "#3e2723" "Pr▸"
draw page_setup    32 square  "#6d4c41" "Mp"
draw tab_new       32 diamond "#00838f" "+"
draw tab_close     32 diamond "#d84315" "×"
draw tab_close_all 32 diamond "#880e4f" "××"
draw calc          32 square  "#3949ab" "7+"
draw lang          32 circle  "#6a1b9a" "Aa"
draw clean_client  32 hexagon "#0277bd" "Vp"
draw menus         32 square  "#455a64" "M"
draw help          32 circle  "#1565c0" "?"
draw about         32 circle  "#0097a7" "i"
draw server_start  32 circle  "#2e7d32" "▶"
draw server_stop   32 circle  "#c62828" "■"
draw setup         32 hexagon "#ad1457" "⚙"
draw clean_cache   32 hexagon "#4527a0" "Vs"
