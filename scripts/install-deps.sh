#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need; quiet when all are present.
set -euo pipefail
packages=(cmake ninja-build g++ clang clang-format qt6-base-dev libgl1-mesa-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth mawk miller time)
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
