# SPDX-License-Identifier: GPL-3.0-or-later
# combine-records: every 3 lines joined with commas, a shorter last group kept; the awk peer
# joins them the same way.
bench_cli combine-records "$DATA/records.csv" \
    "$CLI combine-records --count 3 SRC DST" \
    "mawk 'BEGIN{ORS=\"\\r\\n\"} {sub(/\\r\$/,\"\"); r = (NR % 3 == 1) ? \$0 : r \",\" \$0; if (NR % 3 == 0) print r} END{if (NR % 3) print r}' SRC > DST"
bench_window combine-records Combrecords "$DATA/records.csv" "$CLI combine-records --count 3 SRC DST" 3
# The same on 1, 2, 4 and 8 processors.
bench_jobs combine-records "$DATA/records.csv" "$CLI combine-records --count 3 SRC DST"
