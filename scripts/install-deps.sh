#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tellomir
# need, when they are missing. Usage: install-deps.sh [--test]
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core fonts-liberation2)
if [ "${1:-}" = "--test" ]; then
    # The benchmark is built with the tests; the end-to-end tests need a real
    # X server, tools to drive it, and ImageMagick's import for screenshots.
    packages+=(libbenchmark-dev xvfb xdotool x11-utils imagemagick)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
