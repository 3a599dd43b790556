#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Hostile and huge inputs through every subcommand, by hand (too slow for CI):
#   bench/hostile.sh [TIMEOUT_SECONDS]   (default 120)
# Generates in a temporary folder
#   long     one line of 200 MB (tab-separated 31-byte fields, no comma, no quote)
#   empty    10,000,000 empty lines (CR LF)
#   unclosed 100 MB whose first field opens a double quote that never closes
#   fields   one line of 64 MiB of short comma fields ("abcd,", about 13 million fields)
#   commas   one line of 256 MiB of commas only (an empty field per byte)
#   tabs     one line of 256 MiB of tabs only
#   qtabs    the same after a double quote (tab2csv and misc2csv in the standard dialect only)
#   breaks   one record of 500,000 quoted fields, each holding a line break (4.5 MB of lines)
#   sparse   4 records of 200,000 fields of 100 bytes, every 33rd quoted over a line break
# and runs each subcommand that applies over each, under /usr/bin/time and a timeout (the
# outputs of fields, commas and tabs, several GB for some methods, go to /dev/null). Prints
# method, input, seconds, peak MiB, exit status, the memory bound and a verdict. A run is
# flagged when it timed out, died of a signal (status >= 128), exited otherwise than expected,
# or went above its memory bound:
#   bound = 4 x the longest record the method must hold + 64 MiB
# The longest record is the 200 MB line for "long", the whole line for "fields", "commas" and
# "tabs" (a record written longer than it goes out in pieces, so the bound follows the record
# read, not the one written); nothing for "empty" (the bound is then
# flat, 64 MiB); for "unclosed", the whole file for the methods whose quoted field pulls the
# following lines into its record (csv2html, csv2list, csv2fixed, reformat), one short line for
# the others. combine-files streams: its bound is flat for every input. The factor 4 covers the
# reader's buffer (doubled until the record fits) and the record built for writing (as long
# again, or a little longer).
#
# Last, under a memory limit (ulimit -v 4000000, KiB), every method that holds a record (all
# but combine-files, which streams) reads /dev/zero, one line without end; and the layout
# methods read /dev/zero, and reformat an endless `yes 1`, as --spec. Each must end with
# "Out of memory" (the reader stops a line at 2 GiB) and exit 2, nothing having been written, or,
# for the endless layout, read only the lines the grid holds and exit 0: never a signal.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=${1:-120}
build=${QUILLEX_BUILD_DIR:-$root/build}
QUILLEX_BUILD_TYPE=Release "$root/scripts/build.sh" >/dev/null || exit 2
CLI=$build/quillex-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mib=$((1024 * 1024))
long_bytes=200000000
unclosed_bytes=100000000
# one line: fields of 30 bytes and a tab, cut to size, then CR LF
yes 'abcdefghijklmnopqrstuvwxyz0123' | tr '\n' '\t' | head -c $long_bytes > "$tmp/long"
printf '\r\n' >> "$tmp/long"
yes $'\r' | head -n 10000000 > "$tmp/empty"
{ printf '"'; yes $'abc,def,ghi\r' | head -c $((unclosed_bytes - 1)); } > "$tmp/unclosed"
fields_bytes=$((64 * mib))
wide_bytes=$((256 * mib))
{ yes 'abcd' | tr '\n' ',' | head -c $fields_bytes; printf '\r\n'; } > "$tmp/fields"
{ head -c $wide_bytes /dev/zero | tr '\0' ','; printf '\r\n'; } > "$tmp/commas"
{ head -c $wide_bytes /dev/zero | tr '\0' '\t'; printf '\r\n'; } > "$tmp/tabs"
{ printf '"'; head -c $wide_bytes /dev/zero | tr '\0' '\t'; printf '\r\n'; } > "$tmp/qtabs"
# A record's lines are each read once: many of them cost what one long line does.
breaks_fields=500000
{ printf '"ab\r\n'; yes $'cd","ab\r' | head -n $((breaks_fields - 1)); printf 'cd"\r\n'; } \
    > "$tmp/breaks"
awk 'BEGIN { v = sprintf("%0100d", 7); ORS = ""; for (r = 0; r < 4; ++r) {
        for (k = 1; k <= 200000; ++k) { if (k > 1) print ","; print (k % 33 ? v : "\"" v "\r\n" v "\"") }
        print "\r\n" } }' > "$tmp/sparse"
breaks_bytes=$(stat -c %s "$tmp/breaks")
sparse_bytes=$(($(stat -c %s "$tmp/sparse") / 4))

L=$root/bench/layouts
# name|arguments before SOURCE DEST (combine-files: its own shape)
methods=(
    "tab2csv|tab2csv"
    "misc2csv|misc2csv --delimiter Tab"
    "csv2html|csv2html"
    "csv2list|csv2list"
    "combine-records|combine-records --count 3"
    "combine-files|combine-files"
    "fixed2csv|fixed2csv --spec $L/fixed2csv.txt"
    "csv2fixed|csv2fixed --spec $L/csv2fixed.txt"
    "restructure|restructure --spec $L/restructure.txt"
    "reformat|reformat --spec $L/reformat-identity.asc"
    # rows that change fields, then the grid's own rows: one run step for all of those
    "reformat-formats|reformat --spec $L/reformat-formats.asc"
)
joins_lines() { case $1 in csv2html | csv2list | csv2fixed | reformat*) return 0 ;; esac; return 1; }

# The exit status a sound run gives.
expected_status() {
    case "$1/$2" in
        csv2fixed/unclosed) echo 1 ;;  # "Input past end of file" after the records before it
        csv2fixed/fields | csv2fixed/commas | csv2fixed/breaks | csv2fixed/sparse)
            echo 1 ;;  # "Incompatible field count" for the layout
        reformat*/unclosed) echo 2 ;;  # the first record never ends: nothing written
        *) echo 0 ;;
    esac
}

# The longest record (bytes) the method must hold for the input.
longest() {
    local method=$1 input=$2
    [ "$method" = combine-files ] && { echo 0; return; }
    case $input in
        long) echo $long_bytes ;;
        fields) echo $fields_bytes ;;
        commas | tabs | qtabs) echo $wide_bytes ;;
        empty) echo 0 ;;
        unclosed) if joins_lines "$method"; then echo $unclosed_bytes; else echo 16; fi ;;
        breaks) if joins_lines "$method"; then echo $breaks_bytes; else echo 16; fi ;;
        sparse) if joins_lines "$method"; then echo $sparse_bytes; else echo 16; fi ;;
    esac
}

# One case: method name, input name, then the method's arguments before SOURCE DEST.
run_case() {
    local name=$1 input=$2
    shift 2
    local args=("$@")
    src=$tmp/$input dst=$tmp/dst
    case $input in fields | commas | tabs | qtabs | sparse) dst=/dev/null ;; esac
    [ "$dst" = /dev/null ] || rm -f "$dst"
    if [ "$name" = combine-files ]; then
        cmd=("$CLI" combine-files --workfile "$dst" "$src")
    else
        cmd=("$CLI" "${args[@]}" "$src" "$dst")
    fi
    /usr/bin/time -f '%e %M' -o "$tmp/time" timeout --kill-after=5 "$limit" "${cmd[@]}" \
        > /dev/null 2> "$tmp/err"
    status=$?
    read -r seconds kib < <(tail -n 1 "$tmp/time")
    peak=$(awk -v k="$kib" 'BEGIN{printf "%.1f", k/1024}')
    bound=$(($(longest "$name" "$input") * 4 / mib + 64))
    verdict=ok
    want=$(expected_status "$name" "$input")
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        verdict="TIMED OUT after ${limit} s"
    elif [ $status -ge 128 ]; then
        verdict="CRASHED (signal $((status - 128)))"
    elif [ "$status" != "$want" ]; then
        verdict="STATUS (expected $want): $(head -c 120 "$tmp/err" | tr '\n' ' ')"
    fi
    if awk -v p="$peak" -v b="$bound" 'BEGIN{exit !(p > b)}'; then
        if [ "$verdict" = ok ]; then verdict="MEMORY above bound"; else verdict+="; MEMORY above bound"; fi
    fi
    [ "$verdict" = ok ] || flagged=$((flagged + 1))
    printf '%-16s %-9s %8s %9s %6s %9s  %s\n' "$name" "$input" "$seconds" "$peak" "$status" \
        "$bound" "$verdict"
}

printf '%-16s %-9s %8s %9s %6s %9s  %s\n' method input seconds peak_MiB status bound_MiB verdict
flagged=0
for entry in "${methods[@]}"; do
    name=${entry%%|*}
    read -r -a args <<< "${entry#*|}"
    for input in long empty unclosed fields commas tabs breaks sparse; do
        run_case "$name" "$input" "${args[@]}"
    done
done
# The standard dialect doubles quotes: a line of tabs that holds one takes its own writer.
run_case tab2csv qtabs tab2csv --quoting standard
run_case misc2csv qtabs misc2csv --delimiter Tab --quoting standard
rm -f "$tmp/dst"

# /dev/zero under a memory limit: "Out of memory" and exit 2, never a signal.
printf '\n%-16s %-13s %8s %9s %6s  %s\n' method input seconds peak_MiB status verdict
zero_runs=()
for entry in "${methods[@]}"; do
    name=${entry%%|*}
    [ "$name" = combine-files ] && continue
    zero_runs+=("$name|source|${entry#*|} /dev/zero /dev/null")
done
zero_runs+=(
    "reformat|spec|reformat --spec /dev/zero $tmp/long /dev/null"
    "fixed2csv|spec|fixed2csv --spec /dev/zero $tmp/long /dev/null"
    "csv2fixed|spec|csv2fixed --spec /dev/zero $tmp/long /dev/null"
    "restructure|spec|restructure --spec /dev/zero $tmp/long /dev/null"
)
run_limited() {  # seconds, peak and status of "$@" under the memory limit
    /usr/bin/time -f '%e %M' -o "$tmp/time" \
        bash -c 'ulimit -v 4000000 && exec timeout --kill-after=5 "$0" "$@"' "$@" \
        > /dev/null 2> "$tmp/err"
}
report_limited() {  # name input status verdict-if-ok
    local seconds kib peak verdict=$4
    read -r seconds kib < <(tail -n 1 "$tmp/time")
    peak=$(awk -v k="$kib" 'BEGIN{printf "%.1f", k/1024}')
    if [ "$3" -ge 128 ]; then verdict="CRASHED or TIMED OUT (status $3)"; fi
    [ "$verdict" = ok ] || flagged=$((flagged + 1))
    printf '%-16s %-13s %8s %9s %6s  %s\n' "$1" "$2" "$seconds" "$peak" "$3" "$verdict"
}
for run in "${zero_runs[@]}"; do
    IFS='|' read -r name input rest <<< "$run"
    read -r -a args <<< "$rest"
    run_limited "$limit" "$CLI" "${args[@]}"
    status=$?
    verdict=ok
    if [ $status -lt 128 ]; then
        if [ $status -ne 2 ]; then
            verdict="STATUS (expected 2)"
        elif ! grep -q 'Out of memory' "$tmp/err"; then
            verdict="MESSAGE: $(head -c 120 "$tmp/err" | tr '\n' ' ')"
        fi
    fi
    report_limited "$name" "/dev/zero $input" $status "$verdict"
done
# An endless layout (every line "1"): only the grid's rows are read, and the run goes on.
printf 'a,b\r\n' > "$tmp/small"
run_limited "$limit" bash -c 'exec "$0" reformat --spec <(yes 1) "$1" /dev/null' "$CLI" "$tmp/small"
status=$?
verdict=ok
[ $status -lt 128 ] && [ $status -ne 0 ] && verdict="STATUS (expected 0)"
report_limited reformat "yes 1 spec" $status "$verdict"

echo "flagged: $flagged"
[ $flagged -eq 0 ]
