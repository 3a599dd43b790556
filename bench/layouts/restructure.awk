# Peer of restructure with bench/layouts/restructure.txt: substr, trim, printf, zero fill.
function t(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
function z(s, w) { return length(s) < w ? substr("00000000000000000000", 1, w - length(s)) s : s }
{
    sub(/\r$/, "")
    printf "%-10s%-10s%s%-12s%13s%-10s\r\n", t(substr($0, 19, 10)), t(substr($0, 9, 10)),
        z(t(substr($0, 1, 8)), 8), t(substr($0, 29, 12)), t(substr($0, 41, 13)), t(substr($0, 54, 10))
}
