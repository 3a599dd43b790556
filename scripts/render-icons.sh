#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG sizes of the application icon from dist/icons/quillex.svg (rsvg-convert, from
# Debian's librsvg2-bin); run after changing the SVG and commit the PNGs with it.
set -euo pipefail
dir=$(cd "$(dirname "$0")/../dist/icons" && pwd)
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -o "$dir/quillex-$size.png" "$dir/quillex.svg"
done
