#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# any further ones named as arguments (tools of a single script).
# Only what is missing is installed; sudo is used when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libx11-dev
  adwaita-icon-theme librsvg2-common fonts-dejavu-core hunspell-tr
  xvfb xauth dbus dbus-x11 at-spi2-core python3-pyatspi imagemagick
  librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian man-db poppler-utils
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
