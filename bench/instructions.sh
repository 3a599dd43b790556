#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions per record of each method on the benchmark's records (callgrind's count, start-up
# included): steady on a loaded machine, where times are not, and available where the processor's
# counters are not. Builds nothing; uses the given build folder.
#   bench/instructions.sh [RECORDS]   (default 100000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLEX_BUILD_DIR:-$root/build}
records=${1:-100000}
CLI=$build/quillex-cli
DATA=$root/bench/data/$records
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
mkdir -p "$DATA"
for kind in tab csv fixed; do
    [ -s "$DATA/records.$kind" ] || "$build/quillex-bench-gen" $kind "$records" "$DATA/records.$kind"
done
sed 's/\t/::/g' "$DATA/records.tab" >"$OUT/records.dd"
L=$root/bench/layouts
count() {  # name, command (SRC and DST substituted)
    local c=${2//SRC/$3}
    c=${c//DST/$OUT/dst}
    rm -f "$OUT/dst"
    bash -c "valgrind --tool=callgrind --callgrind-out-file=$OUT/cg $c" >/dev/null 2>"$OUT/log"
    awk -v n="$1" -v r="$records" '/Collected/{printf "%-22s %8.1f\n", n, $NF/r}' "$OUT/log"
}
count cat "cat SRC >DST" "$DATA/records.csv"
count tab2csv "$CLI tab2csv SRC DST" "$DATA/records.tab"
count tab2csv-standard "$CLI tab2csv --quoting=standard SRC DST" "$DATA/records.tab"
count misc2csv "$CLI misc2csv --delimiter Tab SRC DST" "$DATA/records.tab"
count misc2csv-:: "$CLI misc2csv --delimiter :: SRC DST" "$OUT/records.dd"
count fixed2csv "$CLI fixed2csv --spec $L/fixed2csv.txt SRC DST" "$DATA/records.fixed"
count restructure "$CLI restructure --spec $L/restructure.txt SRC DST" "$DATA/records.fixed"
count csv2html "$CLI csv2html SRC DST" "$DATA/records.csv"
count csv2html-standard "$CLI csv2html --quoting=standard SRC DST" "$DATA/records.csv"
count csv2list "$CLI csv2list SRC DST" "$DATA/records.csv"
count csv2fixed "$CLI csv2fixed --spec $L/csv2fixed.txt SRC DST" "$DATA/records.csv"
count combine-records "$CLI combine-records --count 3 SRC DST" "$DATA/records.csv"
count reformat-identity "$CLI reformat --spec $L/reformat-identity.asc SRC DST" "$DATA/records.csv"
count reformat-formats "$CLI reformat --spec $L/reformat-formats.asc SRC DST" "$DATA/records.csv"
