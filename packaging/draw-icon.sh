#!/usr/bin/env bash
# Draws the application's icon in the hicolor theme's sizes:
#   draw-icon.sh NAME ICONS_FOLDER  ->  ICONS_FOLDER/hicolor/<n>x<n>/apps/NAME.png
# The drawing is the installation's own a.png (the window icon), made by the
# demo's picture script at each size.
set -euo pipefail
name="${1:?usage: draw-icon.sh NAME ICONS_FOLDER}"
out="${2:?usage: draw-icon.sh NAME ICONS_FOLDER}"
exec bash "$(cd "$(dirname "$0")" && pwd)/../demo/img/draw.sh" --icon "$name" "$out"
