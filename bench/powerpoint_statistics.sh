#!/usr/bin/env bash
# How often our count equals the word count PowerPoint saved in a file, over
# a folder of real presentations (default: ../shared/corpus beside the
# checkout, else the build's TALLYQUILL_CORPUS_DIR).
#
# A file's statistic is PowerPoint's when PowerPoint saved it last (the
# application the file names); it is judged current when the slides and
# hidden slides it counts are the file's own, so that no other program has
# added or removed slides since. Some later edits keep those figures, so a
# current statistic may still be stale: the files that differ are listed
# with both figures for a look.
#
# Prints, per group of files (.pptx and kin; .ppt saved by PowerPoint 2007
# and later, by 2002 and 2003, by 97 and 2000, as the preset tells them
# apart), the files that store a word count, those saved by PowerPoint,
# those judged current, and on how many of these --like-powerpoint and the
# default count equal it; then every current file where --like-powerpoint
# differs.
# Usage: bench/powerpoint_statistics.sh [FOLDER]
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="$root/build/src/tallyquill-count"
[ -x "$binary" ] || { echo "build first: scripts/build.sh build" >&2; exit 1; }
command -v jq >/dev/null || { echo "needs jq (Debian package jq)" >&2; exit 1; }
folder="${1:-}"
if [ -z "$folder" ]; then
  folder="$root/../shared/corpus"
  [ -d "$folder" ] || folder="$(sed -n 's/^TALLYQUILL_CORPUS_DIR:PATH=//p' "$root/build/CMakeCache.txt")"
fi
[ -d "$folder" ] || { echo "no corpus: pass a folder" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One line per file that was read and stores a word count: path, stored
# words, slides and hidden slides, application, our slides, hidden slides and
# words, and the PowerPoint whose word rule counted them (with the preset).
figures() {  # options...
  "$binary" --stats --json --ext '*' "$@" "$folder" 2>/dev/null |
    jq -r '.files[] | select(.error == null and .stats.stored.words != null) |
      [.path, .stats.stored.words, (.stats.stored.slides // -1), (.stats.stored.hidden_slides // -1),
       (.stats.stored.application // "" | if . == "" then "-" else . end), .stats.slide_count, .stats.hidden_slides,
       .stats.total.words, (.stats.word_rule // "")] | @tsv' || true
}
figures --like-powerpoint > "$work/preset"
figures > "$work/default"

# The group of a file: its format and, for the binary one, the PowerPoint
# whose word rule the preset chose.
group_of() {  # path, word rule
  if [ "$(head -c 4 "$1" | od -An -tx1 | tr -d ' ')" = "504b0304" ]; then
    echo "Office Open XML"
  else
    echo "binary, $2"
  fi
}

join -t $'\t' <(sort -t $'\t' -k1,1 "$work/preset") \
  <(cut -f1,8 "$work/default" | sort -t $'\t' -k1,1) > "$work/both"
while IFS=$'\t' read -r path stored slides hidden application ourSlides ourHidden preset rule default; do
  powerpoint=0; current=0
  case "$application" in *PowerPoint*) powerpoint=1 ;; esac
  [ "$powerpoint" = 1 ] && [ "$slides" = "$ourSlides" ] && [ "$hidden" = "$ourHidden" ] && current=1
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(group_of "$path" "$rule")" "$path" "$powerpoint" "$current" \
    "$stored" "$preset" "$default"
done < "$work/both" > "$work/judged"

echo "PowerPoint's saved word count against ours, over $folder"
printf '%-36s %7s %11s %8s %14s %14s\n' "group" "stored" "PowerPoint" "current" "preset equal" "default equal"
summary() {  # group pattern, label
  awk -F '\t' -v g="$1" -v label="$2" '
    $1 ~ g { s++; p += $3; if ($4) { c++; e += ($5 == $6); d += ($5 == $7) } }
    END { printf "%-36s %7d %11d %8d %8d %5.1f%% %8d %5.1f%%\n", label, s, p, c, e, (c ? 100 * e / c : 0),
                 d, (c ? 100 * d / c : 0) }' "$work/judged"
}
summary '^Office Open XML$' ".pptx and kin"
summary '^binary, PowerPoint 2007' ".ppt, PowerPoint 2007 and later"
summary '^binary, PowerPoint 2002' ".ppt, PowerPoint 2002 and 2003"
summary '^binary, PowerPoint 97' ".ppt, PowerPoint 97 and 2000"
summary '.' "all"
echo
echo "current files where --like-powerpoint differs (stored, preset, default):"
awk -F '\t' '$4 && $5 != $6 { printf "  %s\t%s\t%s\t%s\n", $2, $5, $6, $7 }' "$work/judged" | sort
