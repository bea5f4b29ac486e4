#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Tellomir
# need, when they are missing. Usage: install-deps.sh [--test | --fuzz | --lint]
set -euo pipefail

# uchardet tells the encoding of a quote file that is not UTF-8, found by
# pkg-config; Qt's Linguist tools compile the translations.
packages=(cmake g++ make python3 qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev qt6-qpa-plugins qt6-wayland libgl-dev fonts-dejavu-core fonts-liberation2
    libuchardet-dev pkg-config)
if [ "${1:-}" = "--test" ]; then
    # The benchmarks are built with the tests (the start-up one reads the X
    # server's damage events through libxcb-damage, found by pkg-config); the
    # end-to-end tests need a real X server and tools to drive it, a window
    # manager and ImageMagick for the screenshots; the install and package
    # tests validate the desktop files, render the manual page, draw the
    # scalable icon, look the icons up in the hicolor theme's index, let
    # dpkg-shlibdeps find the package's dependencies and lintian check the
    # package; the Wayland tests run the program on Weston through Qt's
    # Wayland plugin, and drive it over the accessibility bus, which the
    # desktop test reads as a screen reader does, through pyatspi; the
    # command-line benchmark runs fortune beside the program under hyperfine,
    # and the quote picker's tests read Debian's fortunes-min collections,
    # and fortunes-ru's, made 8-bit by iconv; fortune's letters are checked
    # against fortune itself on fortunes-de and fortunes-it-off;
    # a test under a dark colour scheme takes it from the qt6ct platform
    # theme and its style sheet, and checks the stored font against
    # fontconfig's list; a new user's first mail is sent from mutt and
    # NeoMutt, and from Alpine, driven in tmux; the package's systemd user units are checked
    # by systemd-analyze; the setup dialog's controls are checked under the
    # Adwaita styles of adwaita-qt6; a signed live file's access list is read
    # and set with getfacl and setfacl; shell completion is tried in bash,
    # with bash-completion, and in zsh; the desktop notifications are shown
    # by dunst.
    packages+=(libbenchmark-dev libxcb1-dev libxcb-damage0-dev pkg-config xvfb xdotool x11-utils openbox
        imagemagick desktop-file-utils appstream appstream-util dpkg-dev file man-db librsvg2-bin python3
        hicolor-icon-theme lintian weston qt6-wayland at-spi2-core dbus python3-dbus
        python3-pyatspi gir1.2-atspi-2.0
        fortune-mod fortunes-min fortunes-ru fortunes-de fortunes-it-off hyperfine qt6ct fontconfig mutt neomutt alpine tmux systemd adwaita-qt6 acl
        bash-completion zsh dunst)
    # The README's lines for s-nail and GNU Mailutils' mail are run with them.
    packages+=(s-nail mailutils)
elif [ "${1:-}" = "--fuzz" ]; then
    # The fuzz target is built with clang and its libFuzzer run time.
    packages+=(clang-14 libclang-rt-14-dev)
elif [ "${1:-}" = "--lint" ]; then
    # The format and the static checks, with the versions CI holds them to;
    # the benchmark libraries put the benchmarks among the checked sources.
    packages+=(clang-format-14 clang-tidy-14 git libbenchmark-dev libxcb1-dev libxcb-damage0-dev pkg-config)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Installing these packages needs root: run this as root, or install sudo" >&2
        exit 1
    fi
    sudo=sudo
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
