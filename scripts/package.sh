#!/usr/bin/env bash
# Builds the Debian package of Tallyquill: a release build of the two
# programs, installed under /usr, packed by CPack. Prints the package's path.
# Usage: scripts/package.sh [BUILD_DIR]   (default: build-package)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-package}"
"$root/scripts/install-deps.sh" dpkg-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTALLYQUILL_BUILD_TESTS=OFF -DTALLYQUILL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >&2
(cd "$build" && cpack -G DEB >&2)
ls "$build"/tallyquill_*.deb
