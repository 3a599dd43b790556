// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layout file a guess gives: for fixed-width sources the extraction layout fixed2csv
// reads ("start,length", ",N" on number columns), for delimited ones the comma-to-fixed layout
// csv2fixed reads ("width,L", "width,R" for numbers) from the longest value of each field.
#include <string>

#include "sniff/SniffResult.h"

namespace quillex::sniff {

struct LayoutText {
    std::string bytes;    // the file's lines, each ended by CR LF
    std::string problem;  // why no layout can be written; empty when bytes hold one
    bool ok() const { return problem.empty(); }
};

LayoutText layoutText(const Result& result);

// A fixed-width source's columns as a restructuring layout that writes each column where it was
// and as wide, its value at the left ("length,L|start,length"): the starting point for a new
// layout.
LayoutText restructuringLayoutText(const Result& result);

}  // namespace quillex::sniff
