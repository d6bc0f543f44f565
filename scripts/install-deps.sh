#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tallyquill needs,
# and any named as arguments, when one is missing. Uses sudo when not run as
# root.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libpugixml-dev libdeflate-dev libxlsxwriter-dev zlib1g-dev libicu-dev
  libgtest-dev libbenchmark-dev
  fonts-liberation
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
