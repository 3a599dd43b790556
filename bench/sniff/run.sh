#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Generates the varied sets and measures quillex-cli sniff on them beside csv.Sniffer and
# pandas.read_fwf (scripts/install-deps.sh bench installs pandas).
#   bench/sniff/run.sh [BUILD_DIR] [COUNT] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$root/bench/sniff/generate.py" "$work" --count="${2:-100}" --seed="${3:-28}"
/usr/bin/python3 "$root/bench/sniff/measure.py" "$build/quillex-cli" "$work"
