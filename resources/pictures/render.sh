#!/bin/sh
# Renders every picture of this folder from its SVG source to the PNG the
# program loads. Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for source in *.svg; do
    rsvg-convert "$source" -o "${source%.svg}.png"
done
