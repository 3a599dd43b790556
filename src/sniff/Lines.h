// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records of a sample: lines as the converters read them (CR LF, a lone CR or a lone LF
// ends one), or, for a source without line ends, records of a length its bytes repeat.
#include <cstddef>
#include <string_view>
#include <vector>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

struct Lines {
    std::vector<std::string_view> lines;
    LineEnds ends = LineEnds::None;
    // The sample stopped inside the last line (it was cut, not ended): that line is left out.
    bool lastCut = false;
};

// At most maxLines lines of text; whole: the text is the whole source.
Lines splitLines(std::string_view text, std::size_t maxLines, bool whole);

// The record length of text without line ends: the shortest period its kinds of characters
// (space, digit, letter, other) repeat with; 0 when nothing repeats.
std::size_t repeatingLength(std::string_view text);

}  // namespace quillex::sniff
