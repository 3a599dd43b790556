#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs them side by side.
#   fuzz/run.sh SECONDS [TARGET...]   fuzz each target for SECONDS (default: every target)
#   fuzz/run.sh --smoke [TARGET...]   the seeds and a fixed series of mutations: the same every
#                                     time, for CI
#   fuzz/run.sh --long [TARGET...]    10 million executions per target
#   fuzz/run.sh --merge [TARGET...]   minimise the corpus of the last run into fuzz/corpus/
# Each target's corpus starts from its seeds: the files in fuzz/seeds/TARGET/ and the lines of
# fuzz/seeds/TARGET.list, each either a glob of files (one seed each) or "A + B", a seed made of
# two files joined by the part marker of FuzzSupport.h, and the kept corpus fuzz/corpus/TARGET/.
# Logs, corpora and any input that broke a target are kept under build-fuzz/; the exit status is
# 1 when any target failed. QUILLEX_FUZZ_JOBS targets run at once (default: one per core);
# QUILLEX_FUZZ_CPUS="3 4 5" instead runs one target on each of those cores, pinned, so that the
# rates reported are those of one core each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${QUILLEX_FUZZ_BUILD_DIR:-$root/build-fuzz}

if [ $# -lt 1 ]; then
    sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
mode=$1
shift
if [ "$mode" = --smoke ]; then
    budget=(-seed=1 -runs=20000)
elif [ "$mode" = --long ]; then
    budget=(-runs=10000000)
elif [ "$mode" = --merge ]; then
    budget=()
elif [[ "$mode" =~ ^[0-9]+$ ]]; then
    budget=(-max_total_time="$mode")
else
    echo "fuzz/run.sh: SECONDS, --smoke, --long or --merge expected, not '$mode'" >&2
    exit 2
fi

# The longest input each target is given: what its rule needs and no more, since most targets
# cost in proportion to their input (the long sources of the block-edge targets are made from a
# short input). A layout file takes up to 201 rows: a fixed-width one fills them, in its longest
# syntax, in 1,608 bytes.
max_len() {
    case $1 in
        FixedLayout) echo 1664 ;;
        AscLayout) echo 2048 ;;
        *) echo 512 ;;
    esac
}

"$root/scripts/install-deps.sh" build ci
CXX=clang++ QUILLEX_BUILD_DIR="$dir" QUILLEX_BUILD_TYPE=RelWithDebInfo \
    "$root/scripts/build.sh" -DQUILLEX_FUZZ=ON -DQUILLEX_WERROR=ON

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for program in "$dir"/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

# The part marker: LF, FF, NUL, FF, LF.
join_parts() { cat "$1"; printf '\n\377\000\377\n'; cat "$2"; }

seed_corpus() {
    local target=$1 corpus=$2 n=0
    rm -rf "$corpus"
    mkdir -p "$corpus"
    if [ -d "$root/fuzz/seeds/$target" ]; then
        cp "$root/fuzz/seeds/$target"/* "$corpus"/ 2>/dev/null || true
    fi
    if [ -d "$root/fuzz/corpus/$target" ]; then
        cp "$root/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    fi
    [ -f "$root/fuzz/seeds/$target.list" ] || return 0
    while IFS= read -r entry; do
        [ -z "$entry" ] && continue
        [ "${entry:0:1}" = "#" ] && continue
        cd "$root"
        if [[ "$entry" == *" + "* ]]; then
            for a in ${entry%% + *}; do
                for b in ${entry##* + }; do
                    join_parts "$a" "$b" >"$corpus/pair-$((n++))"
                done
            done
        else
            for file in $entry; do
                [ -f "$file" ] && cp "$file" "$corpus/seed-$((n++))"
            done
        fi
    done <"$root/fuzz/seeds/$target.list"
}

if [ "$mode" = --merge ]; then
    # The last run's corpus (or the seeds), minimised: the inputs that keep its coverage.
    for target in "${targets[@]}"; do
        corpus="$dir/corpus/$target"
        [ -d "$corpus" ] || seed_corpus "$target" "$corpus"
        kept="$root/fuzz/corpus/$target"
        rm -rf "$kept.new"
        mkdir -p "$kept.new"
        "$dir/fuzz_$target" -set_cover_merge=1 -max_len="$(max_len "$target")" "$kept.new" "$corpus" \
            >"$dir/logs/$target.merge.log" 2>&1
        rm -rf "$kept"
        mv "$kept.new" "$kept"
        printf '%-22s %5s files %8s bytes\n' "$target" "$(ls "$kept" | wc -l)" \
            "$(cat "$kept"/* 2>/dev/null | wc -c)"
    done
    exit 0
fi

mkdir -p "$dir/logs" "$dir/artifacts"
read -ra cpus <<<"${QUILLEX_FUZZ_CPUS:-}"
jobs_max=${QUILLEX_FUZZ_JOBS:-$(nproc)}
((${#cpus[@]})) && jobs_max=${#cpus[@]}
declare -A cpu_of
declare -A pid_of
for target in "${targets[@]}"; do
    program="$dir/fuzz_$target"
    [ -x "$program" ] || { echo "no fuzz target '$target'" >&2; exit 2; }
    corpus="$dir/corpus/$target"
    seed_corpus "$target" "$corpus"
    mkdir -p "$dir/artifacts/$target"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
    pin=()
    if ((${#cpus[@]})); then
        # The first core no running target holds.
        for cpu in "${cpus[@]}"; do
            holder=${cpu_of[$cpu]:-}
            if [ -z "$holder" ] || ! kill -0 "${pid_of[$holder]}" 2>/dev/null; then break; fi
        done
        cpu_of[$cpu]=$target
        pin=(taskset -c "$cpu")
    fi
    ASAN_OPTIONS=detect_leaks=1 ${pin[@]+"${pin[@]}"} "$program" "$corpus" "${budget[@]}" -timeout=10 \
        -max_len="$(max_len "$target")" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target/" \
        >"$dir/logs/$target.log" 2>&1 &
    pid_of[$target]=$!
done

failed=0
printf '%-22s %12s %10s %10s  %s\n' target executions seconds exec/s result
for target in "${targets[@]}"; do
    if wait "${pid_of[$target]}"; then result=ok; else result="FAILED (see $dir/logs/$target.log)"; failed=1; fi
    log="$dir/logs/$target.log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    if ! [[ "$runs" =~ ^[0-9]+$ ]]; then secs='?'
    elif [ "${rate:-0}" -gt 0 ]; then secs=$((runs / rate))
    else secs='<1'; fi
    printf '%-22s %12s %10s %10s  %s\n' "$target" "$runs" "$secs" "${rate:-?}" "$result"
done
exit $failed
