# SPDX-License-Identifier: GPL-3.0-or-later
# csv2html: a table row per record. The mawk peer splits at the quotes and turns the commas
# outside them into cell breaks (the same bytes on records.csv, where no quoted field holds a
# quote-comma pair). Its output is twice its input, so it may take 2.5 times cat.
bench_cli csv2html "$DATA/records.csv" \
    "$CLI csv2html SRC DST" \
    "mawk -F'\"' 'BEGIN{OFS=\"\"; ORS=\"\\r\\n\"} {sub(/\\r\$/,\"\"); for(i=1;i<=NF;i+=2) gsub(/,/,\"</TD><TD>\",\$i); print \"<TR>\\r\\n\\t<TD>\" \$0 \"</TD>\\r\\n</TR>\"}' SRC > DST" \
    2.5
bench_window csv2html HTMLform "$DATA/records.csv" "$CLI csv2html SRC DST"
# Both quoting dialects on the same records.
bench_quoting csv2html "$DATA/records.csv" "$CLI csv2html QUOTING SRC DST"
# The same on 1, 2, 4 and 8 processors.
bench_jobs csv2html "$DATA/records.csv" "$CLI csv2html SRC DST"
# The window in the standard dialect (Options > Standard CSV quoting).
export QUILLEX_BENCH_QUOTING=standard
bench_window csv2html-standard HTMLform "$DATA/records.csv" "$CLI csv2html --quoting=standard SRC DST"
unset QUILLEX_BENCH_QUOTING
