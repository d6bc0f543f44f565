#!/usr/bin/env bash
# Every option that `tallyquill-count --help` lists is described in its
# manual page, and the manual describes no option the program lacks.
# Usage: manual_options_test.sh TALLYQUILL_COUNT MANUAL_PAGE
set -euo pipefail
program="$1"
manual="$2"
options_in_help=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
# The manual writes "--" as "\-\-" and "-" as "\-".
options_in_manual=$(sed 's/\\-/-/g' "$manual" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
if [ "$options_in_help" != "$options_in_manual" ]; then
  echo "options of --help and of the manual differ:"
  diff <(echo "$options_in_help") <(echo "$options_in_manual") || true
  exit 1
fi
