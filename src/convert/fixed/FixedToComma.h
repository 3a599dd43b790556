// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed-width line to comma-delimited record: each extraction row takes its characters of the
// line, trimmed of spaces; character fields are quoted, numeric fields bare, joined by commas.
// Classic: nothing inside a value is escaped. Standard: quotes inside quotes are doubled, a
// numeric value holding a comma, a quote, CR or LF is quoted, and so is a record's only value
// when it is empty.
#include <cstdint>
#include <string_view>
#include <vector>

#include "convert/fixed/FixedLayoutFile.h"
#include "convert/fixed/ShortCut.h"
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
    // A row of padded()'s way: its cut, and the bytes written before its value (the previous
    // value's closing quote, the comma, its own opening quote).
    struct Step {
        ShortCut cut;
        std::uint32_t commaMarks;  // numeric rows: a comma in the value needs quotes (standard)
        char syntax[16];           // the byte that needs quotes besides '"': ',' for a numeric row
        char before[4];
        std::uint32_t beforeSize;
    };
    static std::uint32_t syntaxBits(const char* line, const Step& step);
    template <bool Standard>
    bool shortFields(std::string_view line, core::OutBuffer& out) const;
    template <bool Characters>
    void writeIn(std::string_view line, core::OutBuffer& out) const;
    template <core::CommaDialect D, bool Characters>
    void write(std::string_view line, core::OutBuffer& out) const;

    Layout layout_;
    core::CommaDialect dialect_;
    bool characters_;          // positions in characters: lines with a byte above 0x7F go by them
    std::size_t lengths_ = 0;  // sum of the rows' lengths
    std::size_t reach_ = 0;    // what a line must reach for padded()'s way (0: never)
    std::vector<Step> steps_;
    bool closingQuote_ = false;  // the last row is quoted
    std::size_t room_ = 0;       // what a record of padded()'s way may take, stores included
};

}  // namespace quillex::convert
