#!/usr/bin/env bash
# Installs the build into a scratch folder and checks that everything a
# desktop looks for is where it looks.
# Usage: install_tree_test.sh BUILD_DIR
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

missing=0
expect() {
  if [ ! -e "$stage/usr/$1" ]; then
    echo "not installed: /usr/$1"
    missing=1
  fi
}
expect bin/tallyquill
expect bin/tallyquill-count
expect "share/tallyquill/Samples/How Tallyquill counts.pptx"
expect "share/tallyquill/Samples/How Tallyquill counts.ppt"
expect share/applications/com.dravoniq.Tallyquill.desktop
expect share/metainfo/com.dravoniq.Tallyquill.metainfo.xml
expect share/icons/hicolor/scalable/apps/tallyquill.svg
for size in 16 22 24 32 48 64 128 256 512; do
  expect "share/icons/hicolor/${size}x${size}/apps/tallyquill.png"
done
expect share/man/man1/tallyquill.1.gz
expect share/man/man1/tallyquill-count.1.gz

# The menu entry names the installed program and icon.
desktop="$stage/usr/share/applications/com.dravoniq.Tallyquill.desktop"
grep -qx 'Exec=tallyquill %F' "$desktop" || { echo "menu entry does not start tallyquill with the files"; missing=1; }
grep -qx 'Icon=tallyquill' "$desktop" || { echo "menu entry names another icon"; missing=1; }
exit "$missing"
