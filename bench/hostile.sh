#!/usr/bin/env bash
# Hostile and huge inputs through every subcommand, by hand (too slow for CI):
#   bench/hostile.sh [TIMEOUT_SECONDS]   (default 120)
# Generates in a temporary folder
#   long     one line of 200 MB (tab-separated 31-byte fields, no comma, no quote)
#   empty    10,000,000 empty lines (CR LF)
#   unclosed 100 MB whose first field opens a double quote that never closes
# and runs each subcommand that applies over each, under /usr/bin/time and a timeout. Prints
# method, input, seconds, peak MiB, exit status, the memory bound and a verdict. A run is
# flagged when it timed out, died of a signal (status >= 128), exited otherwise than expected,
# or went above its memory bound:
#   bound = 4 x the longest record the method must hold + 64 MiB
# The longest record is the 200 MB line for "long"; nothing for "empty" (the bound is then
# flat, 64 MiB); for "unclosed", the whole file for the methods whose quoted field pulls the
# following lines into its record (csv2html, csv2list, csv2fixed, reformat), one short line for
# the others. combine-files streams: its bound is flat for every input. The factor 4 covers the
# reader's buffer (doubled until the record fits) and the record built for writing (as long
# again, or a little longer).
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
)
joins_lines() { case $1 in csv2html | csv2list | csv2fixed | reformat) return 0 ;; esac; return 1; }

# The exit status a sound run gives.
expected_status() {
    case "$1/$2" in
        csv2fixed/unclosed) echo 1 ;;  # "Input past end of file" after the records before it
        reformat/unclosed) echo 2 ;;   # the first record never ends: nothing written
        *) echo 0 ;;
    esac
}

# The longest record (bytes) the method must hold for the input.
longest() {
    local method=$1 input=$2
    [ "$method" = combine-files ] && { echo 0; return; }
    case $input in
        long) echo $long_bytes ;;
        empty) echo 0 ;;
        unclosed) if joins_lines "$method"; then echo $unclosed_bytes; else echo 16; fi ;;
    esac
}

printf '%-16s %-9s %8s %9s %6s %9s  %s\n' method input seconds peak_MiB status bound_MiB verdict
flagged=0
for entry in "${methods[@]}"; do
    name=${entry%%|*}
    read -r -a args <<< "${entry#*|}"
    for input in long empty unclosed; do
        src=$tmp/$input dst=$tmp/dst
        rm -f "$dst"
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
    done
done
rm -f "$tmp/dst"
echo "flagged: $flagged"
[ $flagged -eq 0 ]
