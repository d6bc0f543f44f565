#!/usr/bin/env bash
# Writes the hostile inputs at full size and runs tallyquill-count over each,
# printing its wall time, CPU time (user and system), peak memory (maximum
# resident set size) and the outcome. Every input must stay under 512 MB and 10 s.
# Usage: bench/hostile_inputs.sh [BUILD_DIR] [COUNT_BINARY]
# HOSTILE_TIMEOUT (seconds, default 600) stops a run that takes too long.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
binary="${2:-$build/src/tallyquill-count}"
writer="$build/bench/hostile_inputs"
[ -x "$binary" ] && [ -x "$writer" ] || { echo "build first: scripts/build.sh build" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (Debian package time)" >&2; exit 1; }

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
"$writer" "$folder" >/dev/null

printf '%-38s %10s %9s %8s %11s  %s\n' input "file KiB" "time s" "cpu s" "peak MiB" outcome
for file in "$folder"/*; do
  stats="$folder/stats"
  set +e
  /usr/bin/time -v -o "$stats" timeout "${HOSTILE_TIMEOUT:-600}" "$binary" "$file" >/dev/null 2>"$folder/stderr"
  set -e
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$stats")
  seconds=$(awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; printf "%.2f", s }' <<<"$elapsed")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.2f", s }' "$stats")
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$stats")
  outcome=$(grep -F "$file: " "$folder/stderr" | head -1 | sed "s|$file: ||" || true)
  [ -n "$outcome" ] || outcome="read"
  grep -q 'signal\|status 124' "$stats" && outcome="killed or timed out: $(head -1 "$stats")"
  printf '%-38s %10d %9s %8s %11d  %s\n' "$(basename "$file")" $(( $(stat -c %s "$file") / 1024 )) \
    "$seconds" "$cpu" $(( peak / 1024 )) "$outcome"
done
