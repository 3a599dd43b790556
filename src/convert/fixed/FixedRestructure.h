#pragma once
// Fixed-width line to another fixed-width layout: each row takes its characters of the line,
// trims the spaces around them and writes the value again in its width, aligned by its flag.
// A value longer than its width is written whole, moving the later fields right.
#include <string_view>

#include "convert/fixed/FixedLayoutFile.h"
#include "core/OutBuffer.h"

namespace quillex::convert {

class FixedRestructure {
  public:
    explicit FixedRestructure(Layout layout);
    // Appends the record for one line (without its line end) to out.
    void operator()(std::string_view line, core::OutBuffer& out) const;
    // The same for a line followed by 16 readable bytes (LineByLineRun's lines are): a layout
    // of short fields takes them with one load each.
    void padded(std::string_view line, core::OutBuffer& out) const;

  private:
    Layout layout_;
    std::size_t widths_ = 0;   // sum of the rows' widths
    std::size_t lengths_ = 0;  // sum of the rows' lengths
    std::size_t reach_ = 0;    // what a line must reach for padded()'s way (0: never)
};

}  // namespace quillex::convert
