#!/bin/sh
# Draws the printer-data box's picture (160 x 96): the ribbon running from its supply roll
# under a row of six print heads to the take-up roll, the packaging film below.
set -e
cd "$(dirname "$0")"
set --
for i in 0 1 2 3 4 5; do
  x=$((28 + i * 18))
  set -- "$@" -draw "rectangle $x,30 $((x + 12)),52"
done
convert -size 160x96 xc:white -stroke '#202020' -strokewidth 2 -fill none \
  -draw "circle 16,24 16,12" -draw "circle 144,24 144,12" \
  -draw "line 16,36 26,58" -draw "line 26,58 134,58" -draw "line 134,58 144,36" \
  -fill '#5a6e8c' "$@" \
  -fill '#d8d8d8' -strokewidth 1 -draw "rectangle 4,70 156,84" \
  -strip "PNG32:ze4000.png"
