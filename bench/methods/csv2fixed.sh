# SPDX-License-Identifier: GPL-3.0-or-later
# csv2fixed: records.csv back to the columns of records.fixed; the awk peer splits the quoted
# fields with index/substr and fits them with printf (same bytes).
bench_cli csv2fixed "$DATA/records.csv" \
    "$CLI csv2fixed --spec $root/bench/layouts/csv2fixed.txt SRC DST" \
    "mawk -f $root/bench/layouts/csv2fixed.awk SRC > DST"
bench_window csv2fixed Conv2fix "$DATA/records.csv" \
    "$CLI csv2fixed --spec $root/bench/layouts/csv2fixed.txt SRC DST" \
    "$root/bench/layouts/csv2fixed.txt"
# Both quoting dialects on the same records.
bench_quoting csv2fixed "$DATA/records.csv" "$CLI csv2fixed QUOTING --spec $root/bench/layouts/csv2fixed.txt SRC DST"
# The same on 1, 2, 4 and 8 processors.
bench_jobs csv2fixed "$DATA/records.csv" "$CLI csv2fixed --spec $root/bench/layouts/csv2fixed.txt SRC DST"
