#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a step needs; quiet when all are present.
#   install-deps.sh [PURPOSE...]     (default: build)
#     build    compile the programs (Qt 6 Widgets, a compiler, CMake, Ninja)
#     test     the test suite: GoogleTest; the validators and tools the install, desktop-file,
#              man-page, completion, chunked-run and Python csv tests call; a German locale
#              (the number formats must not follow a comma-decimal locale)
#     bench    bench/run.sh, bench/hostile.sh and bench/sniff: the peer tools (pandas for
#              read_fwf) and /usr/bin/time; the
#              profilers (perf, valgrind's callgrind, which counts instructions under load)
#     ci       .ci/run besides the above: clang for the clang and fuzz builds, clang-format
#     package  scripts/package.sh: dpkg-shlibdeps works out the package's Depends,
#              dpkg-buildflags gives the hardening flags, lintian checks the package
#     docs     regenerating what is committed: man pages (help2man), icon sizes (rsvg-convert)
#     screenshots  scripts/screenshots.sh: a virtual display, a window manager, xdotool, import
set -euo pipefail
declare -A purposes=(
    [build]="cmake ninja-build g++ qt6-base-dev"
    [test]="libgtest-dev desktop-file-utils appstream man-db parallel zsh python3 locales"
    [bench]="mawk miller time linux-perf valgrind python3-pandas"
    [ci]="clang clang-format"
    [package]="dpkg-dev file lintian"
    [docs]="help2man librsvg2-bin"
    [screenshots]="xvfb openbox xdotool imagemagick"
)
chosen=("$@")
((${#chosen[@]})) || chosen=(build)
packages=()
for purpose in "${chosen[@]}"; do
    [ -n "${purposes[$purpose]+set}" ] || { echo "install-deps.sh: unknown purpose '$purpose'" >&2; exit 2; }
    read -ra more <<<"${purposes[$purpose]}"
    packages+=("${more[@]}")
done
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# Locales are generated, not installed: Debian's own way, through /etc/locale.gen.
if [[ " ${chosen[*]} " == *" test "* ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi
