# SPDX-License-Identifier: GPL-3.0-or-later
# restructure: records.fixed with its columns reordered, the number zero-filled; the awk peer
# uses substr and printf (same bytes).
bench_cli restructure "$DATA/records.fixed" \
    "$CLI restructure --spec $root/bench/layouts/restructure.txt SRC DST" \
    "mawk -f $root/bench/layouts/restructure.awk SRC > DST"
bench_window restructure FW_restr "$DATA/records.fixed" \
    "$CLI restructure --spec $root/bench/layouts/restructure.txt SRC DST" \
    "$root/bench/layouts/restructure.txt"
# The same on 1, 2, 4 and 8 processors.
bench_jobs restructure "$DATA/records.fixed" "$CLI restructure --spec $root/bench/layouts/restructure.txt SRC DST"
