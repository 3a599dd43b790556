// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the columns of fixed-width lines: a column ends where every record (but a few
// malformed ones) has a space, or, with no space between, where right-aligned digits meet
// left-aligned letters. Header lines above the records are found and kept whole.
#include <string_view>
#include <vector>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

struct FixedGuess {
    std::vector<Column> columns;
    std::size_t headerLines = 0;  // leading lines that name the columns (or rule them off)
    std::size_t records = 0;      // non-blank lines after the header
    std::size_t misfits = 0;      // of those, lines a column break cuts through
    bool found() const { return columns.size() >= 2; }
};

FixedGuess guessColumns(const std::vector<std::string_view>& lines);

}  // namespace quillex::sniff
