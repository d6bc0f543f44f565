#!/usr/bin/env bash
# Regenerates the committed presentations from their sources with LibreOffice
# (Debian: libreoffice-impress), so that every fixture and sample is written
# by real presentation software:
#   tests/fixtures/sources/NAME.fodp -> tests/fixtures/NAME.pptx
#                                       (languages: and .ppt)
#   assets/samples/NAME.fodp         -> Samples/<title>.pptx and .ppt
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

convert() {  # source.fodp format outdir
  soffice --headless -env:UserInstallation="file://$work/profile" \
    --convert-to "$2" --outdir "$3" "$1" >/dev/null 2>&1
}

for source in "$root"/tests/fixtures/sources/*.fodp; do
  convert "$source" pptx "$root/tests/fixtures"
done
# The deck in many scripts goes through the binary reader as well.
convert "$root/tests/fixtures/sources/languages.fodp" ppt "$root/tests/fixtures"

for format in pptx ppt; do
  convert "$root/assets/samples/how-tallyquill-counts.fodp" "$format" "$work"
  mv "$work/how-tallyquill-counts.$format" "$root/Samples/How Tallyquill counts.$format"
done
