#!/usr/bin/env bash
# Renders the application icon's bitmaps from its SVG source (needs rsvg-convert, librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48; do
    rsvg-convert -w "$size" -h "$size" org.korvan.Tartivo.svg -o "tartivo-$size.png"
done
