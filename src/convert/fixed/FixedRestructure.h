// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-width line to another fixed-width layout: each row takes its characters of the line,
// trims the spaces around them and writes the value again in its width, aligned by its flag.
// A value longer than its width is written whole, moving the later fields right.
#include <cstdint>
#include <string_view>
#include <vector>

#include "convert/fixed/FixedLayoutFile.h"
#include "convert/fixed/ShortCut.h"
#include "core/ColumnUnit.h"
#include "core/OutBuffer.h"

namespace quillex::convert {

class FixedRestructure {
  public:
    // Positions and widths count characters (core::ColumnUnit::Characters) or bytes.
    explicit FixedRestructure(Layout layout, core::ColumnUnit unit = core::ColumnUnit::Bytes);
    // Appends the record for one line (without its line end) to out.
    void operator()(std::string_view line, core::OutBuffer& out) const;
    // The same for a line followed by 16 readable bytes (LineByLineRun's lines are): a layout
    // of short fields takes them with one load each.
    void padded(std::string_view line, core::OutBuffer& out) const;

  private:
    struct Step {  // a row of padded()'s way
        ShortCut cut;
        std::uint32_t width;
        bool left;       // fill after the value
        char fills[16];  // the fill character
    };
    void inCharacters(std::string_view line, core::OutBuffer& out) const;

    Layout layout_;
    bool characters_;          // lines with a byte above 0x7F go by characters
    std::size_t widths_ = 0;   // sum of the rows' widths
    std::size_t lengths_ = 0;  // sum of the rows' lengths
    std::size_t reach_ = 0;    // what a line must reach for padded()'s way (0: never)
    std::vector<Step> steps_;
    bool narrow_ = false;  // no width above 16
};

}  // namespace quillex::convert
