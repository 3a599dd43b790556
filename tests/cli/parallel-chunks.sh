#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# For each method that is safe to split at line boundaries, converting a file in chunks with
# GNU parallel (-k --pipe, small blocks) and concatenating gives the same bytes as one run;
# combine-records is safe too when every chunk holds a multiple of N lines (-L N).
# The command goes through parallel -q, so no argument is read by a shell.
# Exits 77 (skipped) when GNU parallel is not installed.
#   parallel-chunks.sh QUILLEX_CLI
set -euo pipefail
cli=$1
command -v parallel >/dev/null || { echo "skipped: GNU parallel is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Lines of every kind the methods meet: CR LF and LF ends, empty lines, tabs and delimiters at
# either end, quotes, bytes above 127; a last line without an end.
for i in $(seq 1 3000); do
    case $((i % 6)) in
        0) printf 'id%05d\tname %d\t"quoted"\t\r\n' "$i" "$i" ;;
        1) printf '\tlead%d;x;y\n' "$i" ;;
        2) printf '\r\n' ;;
        3) printf 'caf\xc3\xa9 %d;;end;\t%d\r\n' "$i" $((i * 7)) ;;
        4) printf '%-10s%8d%s\n' "w$i" "$i" ' tail' ;;
        5) printf '%s\n' "$(printf 'p%.0s' $(seq 1 $((i % 50))))" ;;
    esac
done >"$tmp/source.txt"
printf 'no end' >>"$tmp/source.txt"
printf '1,10\r\n11,8N\r\n19,5\r\n' >"$tmp/extract.txt"
printf '8,R|11,8\r\n12,L|1,10\r\n3,Z|19,5\r\n' >"$tmp/restructure.txt"

check() {
    local name=$1
    shift
    "$cli" "$@" - - <"$tmp/source.txt" >"$tmp/whole.out"
    parallel --will-cite -q -k --pipe --block 2k -j 4 "${chunking[@]}" "$cli" "$@" - - \
        <"$tmp/source.txt" >"$tmp/chunks.out"
    cmp "$tmp/whole.out" "$tmp/chunks.out" || { echo "FAIL: $name differs in chunks"; exit 1; }
    [ -s "$tmp/whole.out" ] || { echo "FAIL: $name wrote nothing"; exit 1; }
}
chunking=()
check tab2csv tab2csv
check misc2csv misc2csv --delimiter=';'
check fixed2csv fixed2csv --spec "$tmp/extract.txt"
check restructure restructure --spec "$tmp/restructure.txt"
chunking=(-L 3)
check combine-records combine-records --count=3
echo "chunked runs match single runs"
