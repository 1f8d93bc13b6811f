#!/bin/sh
# Renders every picture of this folder from its SVG source to the PNGs the
# program loads: at its own size, and at twice that for screens scaled to
# 150 % and more. The program icon is also rendered at the other sizes of the
# desktop's icon theme, into ../icons/ (32 and 64 are the pictures here).
# Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for source in *.svg; do
    rsvg-convert "$source" -o "${source%.svg}.png"
    rsvg-convert --zoom 2 "$source" -o "${source%.svg}@2x.png"
done
mkdir -p ../icons
for size in 16 22 24 48 128 256; do
    rsvg-convert --width "$size" --height "$size" zelvik.svg -o "../icons/$size.png"
done
