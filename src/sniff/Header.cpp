// SPDX-License-Identifier: GPL-3.0-or-later
#include "sniff/Header.h"

#include "sniff/ValueKinds.h"

namespace quillex::sniff {

// Decides by vote whether the first row is a header, and recognises ruled lines by their
// characters alone. A column votes by comparing its first cell with the values below it: by kind,
// or by length where they are text.
bool firstRowIsHeader(const std::vector<std::vector<std::string>>& rows) {
    if (rows.size() < 2) return false;
    const std::vector<std::string>& first = rows.front();
    int yes = 0, no = 0;
    for (std::size_t f = 0; f < first.size(); ++f) {
        KindCount kinds;
        std::size_t length = std::string::npos;
        bool oneLength = true, any = false;
        for (std::size_t r = 1; r < rows.size(); ++r) {
            if (f >= rows[r].size() || rows[r][f].empty()) continue;
            kinds.add(rows[r][f]);
            any = true;
            if (length == std::string::npos) length = rows[r][f].size();
            oneLength = oneLength && rows[r][f].size() == length;
        }
        if (!any || first[f].empty()) continue;
        const ValueKind firstKind = valueKind(first[f]);
        // Text columns vote only with at least six rows and one shared length: over five-letter
        // codes, "Name" votes yes and a five-letter cell votes no.
        if (kinds.kind() != ValueKind::Text) {
            // A number over numbers is a record, whatever the other fields say.
            if (firstKind == kinds.kind()) return false;
            (firstKind == ValueKind::Text ? yes : no) += 1;
        } else if (oneLength && rows.size() > 5) {
            (first[f].size() != length ? yes : no) += 1;
        }
    }
    // A tie, or no votes, means no header.
    return yes > no;
}

bool isRuleLine(std::string_view line) {
    bool mark = false;
    for (char c : line) {
        if (c == '-' || c == '=' || c == '+') {
            mark = true;
        } else if (c != ' ') {
            return false;
        }
    }
    // An empty line or one of spaces alone is no rule.
    return mark;
}

}  // namespace quillex::sniff
