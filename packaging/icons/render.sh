#!/usr/bin/env bash
# Renders the committed PNG sizes of the icon from drivetown.svg (needs rsvg-convert, from
# Debian's librsvg2-bin); content/icon.png is the window's copy of the 64 px size.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" drivetown.svg -o "drivetown-$size.png"
done
cp drivetown-64.png ../../content/icon.png
