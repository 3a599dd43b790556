#!/usr/bin/env bash
# Benchmarks every method against `cat SOURCE > DEST` and a peer tool (awk, Miller) doing the
# same job, in one run, and prints the ratios:  bench/run.sh [RECORDS]   (default 1000000)
# Each method's entries live in bench/methods/*.sh and call bench_cli / bench_window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
records=${1:-1000000}
build=${QUILLEX_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh" build test bench
QUILLEX_BUILD_TYPE=Release "$root/scripts/build.sh" >/dev/null
CLI=$build/quillex-cli
WINDOW=$build/quillex-bench-window
DATA=$root/bench/data/$records
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
mkdir -p "$DATA"
for kind in tab csv fixed; do
    [ -s "$DATA/records.$kind" ] || "$build/quillex-bench-gen" $kind "$records" "$DATA/records.$kind"
done
export CLI DATA OUT

# best wall seconds of 5 runs of a command (SRC and DST already substituted); each run
# includes starting bash, as the cat baseline does
best_time() {
    local best=999999 t
    for _ in 1 2 3 4 5; do
        rm -f "$OUT/dst"
        local start end
        start=$(date +%s%N)
        bash -c "$1" >/dev/null 2>&1
        end=$(date +%s%N)
        t=$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.4f", (b-a)/1e9}')
        best=$(awk -v a="$t" -v b="$best" 'BEGIN{print (a<b)?a:b}')
    done
    echo "$best"
}
# peak resident memory in MiB of one run
peak_mib() {
    rm -f "$OUT/dst"
    /usr/bin/time -f '%M' -o "$OUT/time" bash -c "exec $1" >/dev/null 2>&1
    awk '{printf "%.1f", $1/1024}' "$OUT/time"
}
subst() { local c=${1//SRC/$2}; echo "${c//DST/$OUT/dst}"; }

printf '%-22s %8s %8s %8s %9s %10s %9s\n' method ours_s cat_s peer_s ours/cat peer/ours peak_MiB
# bench_cli NAME SOURCE "OURS" "PEER" : OURS and PEER are command texts with SRC and DST
bench_cli() {
    local name=$1 src=$2 ours peer
    ours=$(subst "$3" "$src"); peer=$(subst "$4" "$src")
    local t_ours t_cat t_peer mem
    t_ours=$(best_time "$ours")
    t_cat=$(best_time "cat '$src' > '$OUT/dst'")
    t_peer=$(best_time "$peer")
    mem=$(peak_mib "$ours")
    awk -v n="$name" -v o="$t_ours" -v c="$t_cat" -v p="$t_peer" -v m="$mem" 'BEGIN{
        printf "%-22s %8.3f %8.3f %8.3f %9.2f %10.2f %9s\n", n, o, c, p,
               (c>0?o/c:0), (o>0?p/o:0), m }'
}
# bench_window NAME WINDOW SOURCE "CLI" [THIRD] : the window's run against the command line's
bench_window() {
    local name=$1 window=$2 src=$3 cli t_cli t_win
    cli=$(subst "$4" "$src")
    t_cli=$(best_time "$cli")
    rm -f "$OUT/dst"
    t_win=$("$WINDOW" "$window" "$src" "$OUT/dst" ${5:+"$5"} 2>/dev/null)
    awk -v n="$name" -v w="$t_win" -v c="$t_cli" 'BEGIN{
        printf "%-22s window %.3f s, command line %.3f s, window/cli %.2f\n", n, w, c, (c>0?w/c:0) }'
}

# bench_quoting NAME SOURCE "OURS" : OURS with QUOTING standing for the --quoting option, run in
# both dialects; the standard dialect is to stay within 1.2 x the classic one
bench_quoting() {
    local name=$1 src=$2 classic standard t_classic t_standard
    classic=$(subst "${3//QUOTING/--quoting=classic}" "$src")
    standard=$(subst "${3//QUOTING/--quoting=standard}" "$src")
    t_classic=$(best_time "$classic")
    t_standard=$(best_time "$standard")
    awk -v n="$name" -v c="$t_classic" -v s="$t_standard" 'BEGIN{
        printf "%-22s classic %.3f s, standard %.3f s, standard/classic %.2f\n", n, c, s, (c>0?s/c:0) }'
}

for entry in "$root"/bench/methods/*.sh; do
    # shellcheck source=/dev/null
    source "$entry"
done
