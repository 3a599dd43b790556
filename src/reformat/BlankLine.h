// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines a reformat run skips: no record, no output.
#include <string_view>

namespace quillex::reformat {

// Empty once leading and trailing spaces are removed; most lines fail at their first byte.
inline bool isBlankLine(std::string_view line) {
    for (const char c : line)
        if (c != ' ') return false;
    return true;
}

}  // namespace quillex::reformat
