#pragma once
// Fixed-width line to comma-delimited record: each extraction row takes its characters of the
// line, trimmed of spaces; character fields are quoted, numeric fields bare, joined by commas.
// Classic: nothing inside a value is escaped. Standard: quotes inside quotes are doubled, a
// numeric value holding a comma, a quote, CR or LF is quoted, and so is a record's only value
// when it is empty.
#include <string_view>

#include "convert/fixed/FixedLayoutFile.h"
#include "core/AppendWriter.h"
#include "core/ColumnUnit.h"
#include "core/CommaDialect.h"
#include "core/OutBuffer.h"

namespace quillex::convert {

class FixedToComma {
  public:
    // Positions count characters (core::ColumnUnit::Characters) or bytes.
    explicit FixedToComma(Layout layout, core::CommaDialect dialect = core::CommaDialect::Classic,
                          core::ColumnUnit unit = core::ColumnUnit::Bytes);
    // Appends the record for one line (without its line end) to out.
    void operator()(std::string_view line, core::OutBuffer& out) const;
    // The same for a line followed by 16 readable bytes (LineByLineRun's lines are): a layout
    // of short fields takes them with one load each.
    void padded(std::string_view line, core::OutBuffer& out) const;
    // Classic: counts, on destination, the values of line's record that hold a double quote.
    void countQuotes(std::string_view line, core::AppendWriter& destination) const;

  private:
    template <bool Characters>
    void writeIn(std::string_view line, core::OutBuffer& out) const;
    template <core::CommaDialect D, bool Characters>
    void write(std::string_view line, core::OutBuffer& out) const;

    Layout layout_;
    core::CommaDialect dialect_;
    bool characters_;          // positions in characters: lines with a byte above 0x7F go by them
    std::size_t lengths_ = 0;  // sum of the rows' lengths
    std::size_t reach_ = 0;    // what a classic line must reach for padded()'s way (0: never)
};

}  // namespace quillex::convert
