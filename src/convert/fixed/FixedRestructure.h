// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-width line to another fixed-width layout: each row takes its characters of the line,
// trims the spaces around them and writes the value again in its width, aligned by its flag.
// A value longer than its width is written whole, moving the later fields right.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "convert/fixed/FixedLayoutFile.h"
#include "convert/fixed/ShortCut.h"
#include "core/ColumnUnit.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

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

    // The run of a layout over a source: many lines in one pass over their bytes where every
    // row is narrow, else a line at a time (the same bytes).
    static std::unique_ptr<core::RecordRun> makeRun(core::LineReader& source,
                                                    core::AppendWriter& destination,
                                                    FixedRestructure convert);

  private:
    struct Step {  // a row of padded()'s way
        ShortCut cut;
        std::uint32_t width;
        bool left;       // fill after the value
        char fills[16];  // the fill character
    };
    class Lines;  // the block pass
    void inCharacters(std::string_view line, core::OutBuffer& out) const;
    // padded()'s record of narrow rows, from a line that reaches them all, at d; its end.
    static char* narrowRecord(const Step* steps, const Step* stepsEnd, const char* line, char* d);

    Layout layout_;
    bool characters_;          // lines with a byte above 0x7F go by characters
    std::size_t widths_ = 0;   // sum of the rows' widths
    std::size_t lengths_ = 0;  // sum of the rows' lengths
    std::size_t reach_ = 0;    // what a line must reach for padded()'s way (0: never)
    std::vector<Step> steps_;
    bool narrow_ = false;  // no width above 16
};

}  // namespace quillex::convert
