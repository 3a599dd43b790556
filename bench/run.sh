#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks every method against `cat SOURCE > DEST` and a peer tool (awk, Miller) doing the
# same job, in one run, and prints the ratios beside the goal each is held to:
#   bench/run.sh [--cpu] [--jobs-only] [RECORDS | --large]   (default 1000000; --large: 10000000,
#   best of 3)
# The arguments may come in any order; --jobs-only runs only the 1, 2, 4 and 8 job lines.
# Times are wall times; with --cpu the processor time each run used (user and system, children
# included), which other work on a busy machine disturbs far less.
# Each method's entries live in bench/methods/*.sh and call bench_cli / bench_window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
clock=wall
jobs_only=0
records=1000000
repeats=5
for arg in "$@"; do
    case $arg in
        --cpu) clock=cpu ;;
        --jobs-only) jobs_only=1 ;;
        --large)
            records=10000000
            repeats=3  # a run takes seconds: three are steady enough
            ;;
        *[!0-9]* | '')
            echo "bench/run.sh: unknown argument '$arg' (usage: bench/run.sh [--cpu] [--jobs-only] [RECORDS | --large])" >&2
            exit 2
            ;;
        *) records=$arg ;;
    esac
done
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
if [ "$clock" = cpu ]; then export QUILLEX_BENCH_CLOCK=cpu; fi  # the window benchmark's too

# seconds of one run of a command, by the chosen clock
one_time() {
    if [ "$clock" = cpu ]; then
        perf stat -x, -e task-clock -o "$OUT/stat" bash -c "$1" >/dev/null 2>&1
        awk -F, '/task-clock/{printf "%.4f", $1/1000}' "$OUT/stat"
        return
    fi
    local start end
    start=$(date +%s%N)
    bash -c "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    awk -v a="$start" -v b="$end" 'BEGIN{printf "%.4f", (b-a)/1e9}'
}
# best seconds of $repeats runs of a command (SRC and DST already substituted); each run
# includes starting bash, as the cat baseline does
best_time() {
    local best=999999 t
    for _ in $(seq "$repeats"); do
        rm -f "$OUT/dst"
        t=$(one_time "$1")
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

# The goals: ours/cat at most 2.0 unless a method's entry gives its own (bench_cli's GOAL),
# every window at most 1.2 times its command line, the standard quoting at most 1.2 times the
# classic one, and peak memory flat (the same at any number of records: at most kMemoryGoal MiB).
kCatGoal=2.0
kWindowGoal=1.2
kQuotingGoal=1.2
kMemoryGoal=16
echo "$records records, $clock time; goals: ours/cat <= $kCatGoal unless stated, window/cli <= $kWindowGoal," \
     "standard/classic <= $kQuotingGoal, peak <= $kMemoryGoal MiB; a missed goal is marked MISSED"
printf '%-22s %8s %8s %8s %9s %6s %10s %9s\n' method ours_s cat_s peer_s ours/cat goal peer/ours \
    peak_MiB
# bench_cli NAME SOURCE "OURS" "PEER" [GOAL] : OURS and PEER are command texts with SRC and DST;
# GOAL is the most ours/cat may be (default kCatGoal)
bench_cli() {
    [ "$jobs_only" = 0 ] || return 0
    local name=$1 src=$2 goal=${5:-$kCatGoal} ours peer
    ours=$(subst "$3" "$src"); peer=$(subst "$4" "$src")
    local t_ours t_cat t_peer mem
    t_ours=$(best_time "$ours")
    t_cat=$(best_time "cat '$src' > '$OUT/dst'")
    t_peer=$(best_time "$peer")
    mem=$(peak_mib "$ours")
    awk -v n="$name" -v o="$t_ours" -v c="$t_cat" -v p="$t_peer" -v m="$mem" -v g="$goal" \
        -v mg="$kMemoryGoal" 'BEGIN{
        r = (c>0 ? int(o/c*100+0.5)/100 : 0)  # as printed
        printf "%-22s %8.3f %8.3f %8.3f %9.2f %6s %10.2f %9s%s%s\n", n, o, c, p, r, "<=" g,
               (o>0?p/o:0), m, (r>g ? "  MISSED ours/cat" : ""), (m>mg ? "  MISSED memory" : "") }'
}
# bench_window NAME WINDOW SOURCE "CLI" [THIRD] : the window's run against the command line's
bench_window() {
    [ "$jobs_only" = 0 ] || return 0
    local name=$1 window=$2 src=$3 cli t_cli
    cli=$(subst "$4" "$src")
    t_cli=$(best_time "$cli")
    # the best of as many window runs as command-line runs, so that one slow run under load
    # does not decide the ratio
    local t_win=999999 t
    for _ in $(seq "$repeats"); do
        rm -f "$OUT/dst"
        t=$("$WINDOW" "$window" "$src" "$OUT/dst" ${5:+"$5"} 2>/dev/null)
        t_win=$(awk -v a="$t" -v b="$t_win" 'BEGIN{print (a<b)?a:b}')
    done
    awk -v n="$name" -v w="$t_win" -v c="$t_cli" -v g="$kWindowGoal" 'BEGIN{
        r = (c>0 ? int(w/c*100+0.5)/100 : 0)
        printf "%-22s window %.3f s, command line %.3f s, window/cli %.2f (goal <=%s)%s\n", n, w, c,
               r, g, (r>g ? "  MISSED" : "") }'
}

# bench_quoting NAME SOURCE "OURS" : OURS with QUOTING standing for the --quoting option, run in
# both dialects; the standard dialect is to stay within 1.2 x the classic one
bench_quoting() {
    [ "$jobs_only" = 0 ] || return 0
    local name=$1 src=$2 classic standard t_classic t_standard
    classic=$(subst "${3//QUOTING/--quoting=classic}" "$src")
    standard=$(subst "${3//QUOTING/--quoting=standard}" "$src")
    t_classic=$(best_time "$classic")
    t_standard=$(best_time "$standard")
    awk -v n="$name" -v c="$t_classic" -v s="$t_standard" -v g="$kQuotingGoal" 'BEGIN{
        r = (c>0 ? int(s/c*100+0.5)/100 : 0)
        printf "%-22s classic %.3f s, standard %.3f s, standard/classic %.2f (goal <=%s)%s\n", n,
               c, s, r, g, (r>g ? "  MISSED" : "") }'
}

# bench_jobs NAME SOURCE "OURS" : OURS with --jobs 1, 2, 4 and 8, each against cat
bench_jobs() {
    local name=$1 src=$2 t_cat line="" t jobs
    t_cat=$(best_time "cat '$src' > '$OUT/dst'")
    for jobs in 1 2 4 8; do
        t=$(best_time "$(subst "$3 --jobs $jobs" "$src")")
        line+=$(awk -v j="$jobs" -v t="$t" -v c="$t_cat" 'BEGIN{
            printf " %dj %.3f s (%.2f)", j, t, (c>0 ? t/c : 0) }')
    done
    printf "%-22s jobs (s, /cat):%s\n" "$name" "$line"
}

for entry in "$root"/bench/methods/*.sh; do
    if [ "$jobs_only" = 1 ] && ! grep -q '^bench_jobs' "$entry"; then continue; fi
    # shellcheck source=/dev/null
    source "$entry"
done
