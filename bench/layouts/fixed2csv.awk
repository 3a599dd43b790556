# Peer of fixed2csv with bench/layouts/fixed2csv.txt: substr, trim, printf.
function t(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
{
    sub(/\r$/, "")
    printf "%s,\"%s\",\"%s\",\"%s\",%s,\"%s\"\r\n", t(substr($0, 1, 8)), t(substr($0, 9, 10)),
        t(substr($0, 19, 10)), t(substr($0, 29, 12)), t(substr($0, 41, 13)), t(substr($0, 54, 10))
}
