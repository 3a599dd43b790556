#!/usr/bin/env bash
# Installs the Debian packages a step needs; quiet when all are present.
#   install-deps.sh [PURPOSE...]     (default: build)
#     build    compile the programs (Qt 6 Widgets, a compiler, CMake, Ninja)
#     test     the test suite: GoogleTest; the validators and tools the install, desktop-file,
#              man-page, completion, chunked-run and Python csv tests call
#     bench    bench/run.sh and bench/hostile.sh: the peer tools and /usr/bin/time; the
#              profilers (perf, valgrind's callgrind, which counts instructions under load)
#     ci       .ci/run besides the above: clang for the clang and fuzz builds, clang-format
#     package  scripts/package.sh: dpkg-shlibdeps works out the package's Depends
#     docs     regenerating what is committed: man pages (help2man), icon sizes (rsvg-convert)
set -euo pipefail
declare -A purposes=(
    [build]="cmake ninja-build g++ qt6-base-dev"
    [test]="libgtest-dev desktop-file-utils appstream man-db parallel zsh python3"
    [bench]="mawk miller time linux-perf valgrind"
    [ci]="clang clang-format"
    [package]="dpkg-dev file"
    [docs]="help2man librsvg2-bin"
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
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
