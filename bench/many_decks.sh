#!/usr/bin/env bash
# Writes folders of generated decks and prints the peak memory (maximum
# resident set size) of tallyquill-count over each, for one count and for
# separate counts; the median of RUNS runs of each.
# Usage: bench/many_decks.sh [BUILD_DIR] [RUNS] [DECKS...]  (default decks: 500 2000)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500 2000)
binary="$build/src/tallyquill-count"
writer="$build/bench/many_decks"
[ -x "$binary" ] && [ -x "$writer" ] || { echo "build first: scripts/build.sh build" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (Debian package time)" >&2; exit 1; }

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

peak_once() {  # prints the peak in MiB of one run
  /usr/bin/time -v -o "$folder/stats" "$binary" "$@" >/dev/null 2>&1 || true
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$folder/stats" | awk '{printf "%.1f\n", $1 / 1024}'
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

printf '%8s %16s %16s\n' decks "--json MiB" "--separate MiB"
for decks in "${sizes[@]}"; do
  rm -rf "$folder/decks"
  "$writer" "$folder/decks" "$decks" >/dev/null
  one=() separate=()
  for _ in $(seq "$runs"); do
    one+=("$(peak_once --json "$folder/decks")")
    separate+=("$(peak_once --separate "$folder/decks")")
  done
  printf '%8s %16s %16s\n' "$decks" "$(printf '%s\n' "${one[@]}" | median)" \
    "$(printf '%s\n' "${separate[@]}" | median)"
done
