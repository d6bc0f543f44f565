#!/usr/bin/env bash
# Renders the application icon from its drawing into the PNG sizes that
# desktops look for (Debian: librsvg2-bin):
#   data/icons/tallyquill.svg -> data/icons/SIZExSIZE/tallyquill.png
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$root/data/icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$root/data/icons/tallyquill.svg" \
    -o "$root/data/icons/${size}x${size}/tallyquill.png"
done
