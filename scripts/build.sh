#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or $QUILLEX_BUILD_DIR) with Ninja: everything, or only the
# targets named in $QUILLEX_TARGETS. Extra arguments go to CMake; without them the build folder
# keeps the options it was configured with, so one folder serves every script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUILLEX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${QUILLEX_BUILD_TYPE:-Release} "$@" >/dev/null
read -ra targets <<<"${QUILLEX_TARGETS:-}"
# One compiler per processor, but no more than memory holds: a sanitizer build of a large test
# takes over a GiB, and the kernel kills compilers rather than swap.
jobs=$(nproc)
available_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${available_kib:-0}" -gt 0 ]; then
    by_memory=$((available_kib / (1536 * 1024)))
    ((by_memory < 1)) && by_memory=1
    ((by_memory < jobs)) && jobs=$by_memory
fi
cmake --build "$dir" -j "${QUILLEX_JOBS:-$jobs}" ${targets[@]+--target "${targets[@]}"}
