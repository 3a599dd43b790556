// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of a one-line record found by one walk of its line with the comma kernel of the
// other comma readers (core/CommaLines.h) and stored in a narrow field table, for the layouts
// that read their fields from the table. What the walk leaves (a quoted field that goes on past
// its line, a standard doubled quote or text after a closing quote, more fields than the table
// holds) the record reader takes, with the same fields.
#include <cstddef>

#include "core/CommaDialect.h"
#include "reformat/FieldTable.h"

namespace quillex::reformat {

class LineFields {
  public:
    explicit LineFields(core::CommaDialect dialect);

    // The record in [p, p + n): one line, its line end, and one more byte (the first of the
    // next line), followed by 64 readable bytes. Its fields go to table (room entries), count
    // of them; false when the walk leaves the record.
    bool split(const char* p, std::size_t n, FieldTable::Field* table, std::size_t room,
               std::size_t& count) const {
        return kernel_(p, n, table, room, count);
    }

    using Kernel = bool (*)(const char*, std::size_t, FieldTable::Field*, std::size_t,
                            std::size_t&);

  private:
    Kernel kernel_;
};

}  // namespace quillex::reformat
