// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A source of continuation lines from a list, as LineReader hands them out: each line handed
// out overwrites the one before, as a reader refilling its block may.
#include <deque>
#include <string>
#include <string_view>

namespace quillex::testing {

struct LineList {
    std::deque<std::string> lines;
    std::string current;
    std::string end = "\r\n";  // the line end every line is taken to have had
    bool next(std::string_view& line) {
        if (lines.empty()) return false;
        current.assign(lines.front());
        lines.pop_front();
        line = current;
        return true;
    }
    std::string_view lineEnd() const { return end; }
};

}  // namespace quillex::testing
