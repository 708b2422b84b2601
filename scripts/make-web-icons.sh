#!/usr/bin/env bash
# Renders the web site's icons from the artwork: the emblem (calculation icon 3) at
# 192 and 512 pixels, and the maskable icon (the emblem on a full square) at 512.
# The PNGs are committed; run this only when the artwork changes.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
emblem=assets/images/src/icons/03.svg
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$emblem" -o "web/icons/icon-$size.png"
done
rsvg-convert -w 512 -h 512 web/icons/maskable.svg -o web/icons/maskable-512.png
rsvg-convert -w 180 -h 180 web/icons/maskable.svg -o web/icons/apple-touch-icon.png
