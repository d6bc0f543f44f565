#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the Tallyquill window.
# (The command-line tool is build/src/tallyquill-count; see the README.)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" >&2
exec "$root/build/src/shell/tallyquill" "$@"
