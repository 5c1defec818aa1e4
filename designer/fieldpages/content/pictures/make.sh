#!/bin/sh
# Draws the rich text page's button pictures (24 x 24, drawn at 16 x 16 on a 100 % screen):
# bold, italic and underline in their on (black) and off (grey) looks, and three alignments.
set -e
cd "$(dirname "$0")"
letter() {  # name colour font text [underline]
  convert -size 24x24 xc:none -fill "$2" -font "$3" -pointsize 19 -gravity center -annotate +0-1 "$4" \
    ${5:+-stroke "$2" -strokewidth 2 -draw "line 6,21 17,21"} -strip "PNG32:$1.png"
}
for look in on off; do
  if [ "$look" = on ]; then c='#000000'; else c='#6e6e6e'; fi
  letter "bold_$look" "$c" Liberation-Sans-Bold B
  letter "italic_$look" "$c" Liberation-Serif-Italic I
  letter "underline_$look" "$c" Liberation-Sans U line
done
lines() {  # name x0 of the long lines, x0 of the short lines
  convert -size 24x24 xc:none -stroke '#000000' -strokewidth 2 \
    -draw "line $2,5 $(($2 + 17)),5" -draw "line $3,10 $(($3 + 11)),10" \
    -draw "line $2,15 $(($2 + 17)),15" -draw "line $3,20 $(($3 + 11)),20" -strip "PNG32:$1.png"
}
lines align_left 3 3
lines align_centre 3 6
lines align_right 3 9
