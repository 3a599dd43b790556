#!/usr/bin/env bash
# Configures and builds into build/ (or $QUILLEX_BUILD_DIR) with Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUILLEX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${QUILLEX_BUILD_TYPE:-Release} "$@" >/dev/null
cmake --build "$dir"
