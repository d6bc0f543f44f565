#!/usr/bin/env bash
# Times tallyquill-count side by side with other word counters and text
# extractors (Apache POI, officeparser, catdoc's catppt) and with the least
# work a .pptx counter has to do (bench/peers/slide_floor), over generated
# decks and the real-world corpus, and prints a Markdown table of CPU and
# wall medians, ratios to tallyquill-count and peak memory.
#
# Installs what is missing first (Debian packages through apt-get, officeparser
# through npm into the build folder), builds the benchmark's own programs and
# writes the generated decks once into BUILD_DIR/peers, so later runs start at
# the measuring.
#
# Usage: bench/peers.sh [--build DIR] [--tallyquill PATH] [--corpus DIR]
#                       [--ooxml-schemas JAR] [--without-libreoffice] [--quick]
#   --build DIR          build folder holding bench/ (default: build)
#   --tallyquill PATH    the tallyquill-count to measure (default: DIR/src/tallyquill-count)
#   --corpus DIR         real-world presentations (default: the build's
#                        TALLYQUILL_CORPUS_DIR, else ../shared/corpus beside the checkout)
#   --ooxml-schemas JAR  the complete OOXML schema classes that Apache POI needs
#                        to open .pptx (default: ../shared/tools/ooxml-schemas.jar
#                        beside the checkout); Debian's POI ships only a stub
#   --without-libreoffice  do not install LibreOffice Impress when it is missing
#                        (it is large); the generated decks then stay minimal
#                        packages, which Apache POI cannot open, and the
#                        generated .ppt rows are left out
#   --quick              fewer repetitions (about half the time)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
tallyquill=""
corpus=""
schemas="$root/../shared/tools/ooxml-schemas.jar"
with_libreoffice=1
quick=0

usage() { sed -n '/^# Usage:/,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="${2:?}"; shift 2 ;;
    --tallyquill) tallyquill="${2:?}"; shift 2 ;;
    --corpus) corpus="${2:?}"; shift 2 ;;
    --ooxml-schemas) schemas="${2:?}"; shift 2 ;;
    --without-libreoffice) with_libreoffice=0; shift ;;
    --quick) quick=1; shift ;;
    *) usage ;;
  esac
done
build="$(cd "$build" 2>/dev/null && pwd)" || { echo "no build folder: build first (scripts/build.sh build)" >&2; exit 1; }
tallyquill="${tallyquill:-$build/src/tallyquill-count}"
[ -x "$tallyquill" ] && [ -f "$tallyquill" ] || { echo "not an executable: $tallyquill" >&2; exit 1; }
tallyquill="$(realpath "$tallyquill")"
if [ -z "$corpus" ]; then
  corpus="$(sed -n 's/^TALLYQUILL_CORPUS_DIR:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null)"
  corpus="${corpus:-$root/../shared/corpus}"
fi
cache="$build/peers"
mkdir -p "$cache"

# --- What is missing, from Debian -------------------------------------------
missing=()
need() { # PACKAGE TEST...
  local package="$1"
  shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}
need hyperfine command -v hyperfine
need catdoc command -v catppt
need time test -x /usr/bin/time
need python3 command -v python3
need pkg-config command -v pkg-config
need libdeflate-dev pkg-config --exists libdeflate
need default-jdk-headless command -v javac
need libapache-poi-java test -r /usr/share/java/poi-scratchpad.jar
need nodejs command -v node
need npm command -v npm
[ "$with_libreoffice" = 1 ] && need libreoffice-impress command -v soffice
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  as_root=()
  [ "$(id -u)" = 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# --- The benchmark's own programs ---------------------------------------------
# Configuring again picks up libdeflate when it was installed just now.
cmake "$build" >/dev/null
cmake --build "$build" --target many_decks slide_floor >/dev/null
floor="$build/bench/peers/slide_floor"
writer="$build/bench/many_decks"

# Apache POI: the complete schema classes first, then Debian's jars.
[ -r "$schemas" ] || { echo "no OOXML schema jar at $schemas: pass --ooxml-schemas JAR" >&2; exit 1; }
poi_classpath="$(cd "$(dirname "$schemas")" && pwd)/$(basename "$schemas")"
for jar in poi poi-ooxml poi-scratchpad xmlbeans commons-collections4 commons-compress commons-codec \
  commons-math3 curvesapi; do
  poi_classpath+=":/usr/share/java/$jar.jar"
done
mkdir -p "$cache/poi"
javac -nowarn -d "$cache/poi" -cp "$poi_classpath" "$root/bench/peers/poi_word_count.java" 2>/dev/null
poi_classpath="$cache/poi:$poi_classpath"

# officeparser, pinned to the last release that runs on Debian 12's Node.js;
# it needs no install scripts, so none of its dependencies' scripts run.
officeparser_version="${OFFICEPARSER_VERSION:-7.8.0}"
node_modules="$cache/npm/node_modules"
if [ "$(node -p "require('$node_modules/officeparser/package.json').version" 2>/dev/null)" != "$officeparser_version" ]; then
  echo "installing officeparser $officeparser_version with npm" >&2
  npm install --prefix "$cache/npm" --ignore-scripts --no-audit --no-fund --loglevel=error "officeparser@$officeparser_version" >/dev/null
fi

# --- The decks ------------------------------------------------------------------
# bench/many_decks writes the text as minimal packages; LibreOffice saves them
# again as a presentation program does (slide master, layouts, theme), which
# Apache POI needs, and saves the first 50 as .ppt. Each folder is written
# once; a marker says it is complete.
complete() { [ -e "$1/.complete" ]; }
generate() { # FOLDER ARGS...
  local folder="$1"
  shift
  complete "$folder" && return
  rm -rf "$folder"
  "$writer" "$folder" "$@" >/dev/null
  touch "$folder/.complete"
}
convert() { # FORMAT FOLDER FILES...
  local format="$1" folder="$2" pass deck todo
  shift 2
  complete "$folder" && return
  echo "LibreOffice writes $# generated decks as .$format (once)" >&2
  mkdir -p "$folder"
  # A long batch sometimes ends early; the next pass takes up the rest.
  for pass in 1 2 3 4; do
    todo=()
    for deck in "$@"; do
      [ -s "$folder/$(basename "${deck%.*}").$format" ] || todo+=("$deck")
    done
    [ ${#todo[@]} -eq 0 ] && { touch "$folder/.complete"; return; }
    [ "$pass" = 4 ] && break
    soffice "-env:UserInstallation=file://$cache/libreoffice-profile" --headless --convert-to "$format" \
      --outdir "$folder" "${todo[@]}" >/dev/null 2>&1 || true
  done
  echo "LibreOffice could not write ${#todo[@]} of the decks as .$format" >&2
}
minimal="$cache/decks-500-minimal"
long_deck="$cache/deck-90000-slides"
# The same slides with their words drawn from a vocabulary of 20,000, as
# one long presentation repeats its own words; 10,000 slides beside 90,000
# show the cost per slide.
long_decks_of_vocabulary="$cache/decks-of-vocabulary"
generate "$minimal" 500
generate "$long_deck" 1 90000 2
generate "$long_decks_of_vocabulary/10000-slides" 1 10000 2 20000
generate "$long_decks_of_vocabulary/90000-slides" 1 90000 2 20000
generated="$minimal"
generated_ppt=""
if command -v soffice >/dev/null; then
  convert pptx "$cache/decks-500" "$minimal"/*.pptx
  convert ppt "$cache/decks-50-ppt" "$minimal"/deck-0000[0-4]?.pptx
  complete "$cache/decks-500" && generated="$cache/decks-500"
  complete "$cache/decks-50-ppt" && generated_ppt="$cache/decks-50-ppt"
else
  echo "no LibreOffice: the generated decks stay minimal packages (Apache POI cannot open them)" \
    "and the generated .ppt rows are left out" >&2
fi

args=(--tallyquill "$tallyquill" --floor "$floor" --poi-classpath "$poi_classpath" --node-modules "$node_modules"
  --generated "$generated" --long-deck "$long_deck" --long-decks-of-vocabulary "$long_decks_of_vocabulary"
  --corpus "$corpus")
[ -n "$generated_ppt" ] && args+=(--generated-ppt "$generated_ppt")
[ "$quick" = 1 ] && args+=(--quick)
exec python3 "$root/bench/peers/measure_peers.py" "${args[@]}"
