#pragma once
// Fixed-width line to comma-delimited record: each extraction row takes its characters of the
// line, trimmed of spaces; character fields are quoted, numeric fields bare, joined by commas.
// Nothing inside a value is escaped.
#include <string_view>

#include "convert/fixed/FixedLayoutFile.h"
#include "core/OutBuffer.h"

namespace quillex::convert {

class FixedToComma {
  public:
    explicit FixedToComma(Layout layout);
    // Appends the record for one line (without its line end) to out.
    void operator()(std::string_view line, core::OutBuffer& out) const;

  private:
    Layout layout_;
    std::size_t lengths_ = 0;  // sum of the rows' lengths
};

}  // namespace quillex::convert
