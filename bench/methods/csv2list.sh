# SPDX-License-Identifier: GPL-3.0-or-later
# csv2list: a line per field, an empty line per record. The mawk peer trims the line, splits
# at the quotes and turns the commas outside them into line ends (the same bytes on
# records.csv, which has no empty fields to leave out).
bench_cli csv2list "$DATA/records.csv" \
    "$CLI csv2list SRC DST" \
    "mawk -F'\"' 'BEGIN{OFS=\"\"; ORS=\"\\r\\n\"} {sub(/\\r\$/,\"\"); sub(/^ +/,\"\"); sub(/ +\$/,\"\"); for(i=1;i<=NF;i+=2) gsub(/,/,\"\\r\\n\",\$i); if (\$0 != \"\") print \$0 \"\\r\\n\"}' SRC > DST"
bench_window csv2list Verticalform "$DATA/records.csv" "$CLI csv2list SRC DST"
# Both quoting dialects on the same records.
bench_quoting csv2list "$DATA/records.csv" "$CLI csv2list QUOTING SRC DST"
# The same on 1, 2, 4 and 8 processors.
bench_jobs csv2list "$DATA/records.csv" "$CLI csv2list SRC DST"
