# SPDX-License-Identifier: GPL-3.0-or-later
# fixed2csv: the columns of records.fixed to comma-delimited; the awk peer cuts them with substr,
# trims them and writes them with printf (same bytes).
bench_cli fixed2csv "$DATA/records.fixed" \
    "$CLI fixed2csv --spec $root/bench/layouts/fixed2csv.txt SRC DST" \
    "mawk -f $root/bench/layouts/fixed2csv.awk SRC > DST"
bench_window fixed2csv Fixedwform "$DATA/records.fixed" \
    "$CLI fixed2csv --spec $root/bench/layouts/fixed2csv.txt SRC DST" \
    "$root/bench/layouts/fixed2csv.txt"
# Both quoting dialects on the same records.
bench_quoting fixed2csv "$DATA/records.fixed" "$CLI fixed2csv QUOTING --spec $root/bench/layouts/fixed2csv.txt SRC DST"
# The same on 1, 2, 4 and 8 processors.
bench_jobs fixed2csv "$DATA/records.fixed" "$CLI fixed2csv --spec $root/bench/layouts/fixed2csv.txt SRC DST"
