// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-delimited records to a vertical listing: each listed field on a line of its own, an
// empty line after each record. Every source line loses its leading and trailing spaces before
// it is split (continuation lines joined to a quoted field keep theirs, and in the standard
// dialect so does a line that ends inside a quoted field). With compress, empty fields are left
// out; a record that lists no field writes nothing at all.
#include <cstring>
#include <memory>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/CommaSplitter.h"
#include "core/LineReader.h"
#include "core/OpenOrder.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"
#include "core/Text.h"

namespace quillex::convert {

// The listing opens (and so creates) its destination before its source.
inline constexpr core::OpenOrder kCommaToListOpenOrder = core::OpenOrder::DestinationFirst;

// Appends one field's line of the listing to out, unless compress leaves it out.
inline void listField(const core::CommaField& field, bool compress, core::OutBuffer& out) {
    if (compress && field.value.empty()) return;
    char* d = core::CommaSplitter::copyValue(out.claim(field.value.size() + 16), field.value);
    std::memcpy(d, "\r\n", 2);
    out.commit(d + 2);
}

// Appends the listed fields of the record the splitter has begun (on a line already trimmed)
// to out, without the empty line that ends the record; source.next(std::string_view&) supplies
// continuation lines. A quoted field still open when the source ends closes there, with the
// text gathered so far; the result is then UnclosedAtEnd, else EndOfRecord.
template <class Source>
core::CommaSplitter::Result commaFieldsToList(Source& source, core::CommaSplitter& splitter,
                                              bool compress, core::OutBuffer& out) {
    return splitter.forEachField(
        source, [&](const core::CommaField& field) { listField(field, compress, out); });
}

enum class ListStep {
    Field,   // one field pass per step: a run stopped between steps drops the record it was
             // building and keeps every record before it
    Record,  // one record per step (the same output, less overhead)
};

std::unique_ptr<core::RecordRun> makeCommaToListRun(
    core::LineReader& source, core::AppendWriter& destination, bool compress, ListStep step,
    core::CommaDialect dialect = core::CommaDialect::Classic);

}  // namespace quillex::convert
