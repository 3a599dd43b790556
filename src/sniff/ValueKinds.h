// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind of one value: a number (written bare by fixed2csv, right-aligned by csv2fixed), a
// date, or text; and the kind of a column from the kinds of its values.
#include <string_view>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

// value is taken as it is (trim it first): "-12.50" is a number, "1,234" is not (its comma
// would split a bare field), "2024-01-31", "31/01/2024" and "31-Jan-2024" are dates.
ValueKind valueKind(std::string_view value);
bool isNumber(std::string_view value);
bool isDate(std::string_view value);

// Counts of the kinds of a column's values; empty values count for nothing.
struct KindCount {
    std::size_t text = 0, number = 0, date = 0;
    void add(std::string_view value);
    // Number or date only when every value is one (an empty column is text).
    ValueKind kind() const;
    // The same, but a few text values among many numbers or dates (the malformed lines of a
    // fixed-width file) do not make the column text.
    ValueKind kindAmongStrays() const;
};

}  // namespace quillex::sniff
