#!/usr/bin/env bash
# Times tallyquill-count over a folder of presentations (default: the build's
# TALLYQUILL_CORPUS_DIR), with one reading thread and with the default (one
# per core).
# Prints the median wall time of RUNS runs of each, measured interleaved.
# Usage: bench/corpus_run.sh [FOLDER] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${2:-11}"
binary="$root/build/src/tallyquill-count"
[ -x "$binary" ] || { echo "build first: scripts/build.sh build" >&2; exit 1; }
configured="$(sed -n 's/^TALLYQUILL_CORPUS_DIR:PATH=//p' "$root/build/CMakeCache.txt")"
folder="${1:-$configured}"
[ -n "$folder" ] || { echo "no corpus: pass a folder or configure with -DTALLYQUILL_CORPUS_DIR=..." >&2; exit 1; }

files=$(find "$folder" -type f -iname '*.ppt*' | wc -l)
bytes=$(find "$folder" -type f -iname '*.ppt*' -printf '%s\n' | awk '{s+=$1} END {print s}')

time_once() {  # prints milliseconds
  local start end
  start=$(date +%s%N)
  "$binary" --json "$@" "$folder" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

one=() all=()
for _ in $(seq "$runs"); do
  one+=("$(time_once --threads 1)")
  all+=("$(time_once)")
done
m1=$(printf '%s\n' "${one[@]}" | median)
mn=$(printf '%s\n' "${all[@]}" | median)
echo "corpus: $files files, $((bytes / 1024)) KiB, $runs runs each, $(nproc) cores"
echo "median wall time, 1 thread:       ${m1} ms"
echo "median wall time, default threads: ${mn} ms"
awk -v a="$m1" -v b="$mn" 'BEGIN { if (b > 0) printf "speed-up: %.2fx\n", a / b }'
