// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/Lines.h"

#include <algorithm>

namespace quillex::sniff {

Lines splitLines(std::string_view text, std::size_t maxLines, bool whole) {
    Lines found;
    bool crlf = false, lf = false, cr = false;
    std::size_t begin = 0;
    while (begin < text.size() && found.lines.size() < maxLines) {
        const std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            // A last line without an end: whole when the source ends there.
            if (whole)
                found.lines.push_back(text.substr(begin));
            else
                found.lastCut = true;
            break;
        }
        found.lines.push_back(text.substr(begin, end - begin));
        if (text[end] == '\n') {
            lf = true;
            begin = end + 1;
        } else if (end + 1 < text.size() && text[end + 1] == '\n') {
            crlf = true;
            begin = end + 2;
        } else {
            cr = true;
            begin = end + 1;
        }
    }
    const int kinds = int(crlf) + int(lf) + int(cr);
    found.ends = kinds > 1 ? LineEnds::Mixed
                 : crlf    ? LineEnds::CRLF
                 : lf      ? LineEnds::LF
                 : cr      ? LineEnds::CR
                           : LineEnds::None;
    // A cut sample without any line end is one long line so far: keep what was read.
    if (found.lines.empty() && found.lastCut) {
        found.lines.push_back(text);
        found.lastCut = false;
    }
    return found;
}

namespace {

char kindOf(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') return ' ';
    if (c >= '0' && c <= '9') return '9';
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0x80) return 'a';
    return c;  // punctuation keeps itself: a "." or "-" at a fixed place is structure
}

}  // namespace

std::size_t repeatingLength(std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 1 << 16);
    if (n < 8) return 0;
    std::string kinds(n, ' ');
    for (std::size_t i = 0; i < n; ++i) kinds[i] = kindOf(text[i]);
    // Two records at least, and enough of them to tell a period from chance.
    const std::size_t longest = std::min<std::size_t>(n / 3, 4096);
    std::vector<double> score(longest + 1, 0.0);
    double best = 0;
    for (std::size_t period = 2; period <= longest; ++period) {
        // A bounded stretch per period keeps this quick on long records.
        const std::size_t compared = std::min<std::size_t>(n - period, 16384);
        std::size_t same = 0;
        for (std::size_t i = 0; i < compared; ++i) same += kinds[i] == kinds[i + period];
        score[period] = double(same) / double(compared);
        best = std::max(best, score[period]);
    }
    if (best < 0.9) return 0;
    // Multiples of the period repeat too: the shortest that is as good.
    for (std::size_t period = 2; period <= longest; ++period)
        if (score[period] >= best - 0.01) return period;
    return 0;
}

}  // namespace quillex::sniff
