#!/usr/bin/env bash
# Sets up what is missing, builds, and counts the presentations given as
# arguments (files or folders); with none, the bundled example presentation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" >&2
if [ $# -eq 0 ]; then
  set -- "$root/Samples"
fi
exec "$root/build/src/tallyquill-count" "$@"
