// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-delimited records to the rows of an HTML table: each record becomes
// "<TR>" CR LF TAB <TD>field</TD>... CR LF "</TR>", field text copied unescaped unless asked
// (Escape: & < > " as character references, for rows bound for a page from data not trusted).
// A record may take several source lines (a quoted field that continues over a line end).
#include <cstring>
#include <memory>
#include <string_view>

#include "core/AppendWriter.h"
#include "core/CommaSplitter.h"
#include "core/LineReader.h"
#include "core/OutBuffer.h"
#include "core/RecordRun.h"

namespace quillex::convert {

// Copies value to d with & < > " as character references; d has room for 6 bytes for each.
inline char* copyEscapedHtml(char* d, std::string_view value) {
    for (const char c : value) {
        const std::string_view reference = c == '&'   ? "&amp;"
                                           : c == '<' ? "&lt;"
                                           : c == '>' ? "&gt;"
                                           : c == '"' ? "&quot;"
                                                      : std::string_view();
        if (reference.empty()) {
            *d++ = c;
            continue;
        }
        std::memcpy(d, reference.data(), reference.size());
        d += reference.size();
    }
    return d;
}

// Appends the row of the record the splitter has begun to out (without the record's end);
// source.next(std::string_view&) supplies continuation lines. A quoted field still open when
// the source ends closes there, with the text gathered so far; the result is then
// UnclosedAtEnd, else EndOfRecord. afterPiece() is called each time a few KiB of the row are
// committed to out (the run writes a long row out in pieces there).
template <bool Escape = false, class Source, class AfterPiece>
core::CommaSplitter::Result commaRowToHtml(Source& source, core::CommaSplitter& splitter,
                                           core::OutBuffer& out, AfterPiece afterPiece) {
    // Written through local pointers, committed once: stores through a char pointer may alias
    // the buffer's own fields, which would otherwise be reloaded for every field.
    constexpr std::size_t kRoom = 4096;
    char* d = out.claim(kRoom + 8);
    char* limit = d + kRoom;
    std::memcpy(d, "<TR>\r\n\t", 8);  // one store; the last byte is overwritten
    d += 7;
    const core::CommaSplitter::Result result =
        splitter.forEachField(source, [&](const core::CommaField& field) {
            const std::size_t need = field.value.size() * (Escape ? 6 : 1) + 4 + 16 + 8;
            if (std::size_t(limit - d) < need) {
                out.commit(d);
                afterPiece();
                d = out.claim(need + kRoom + 8);
                limit = d + need + kRoom;
            }
            std::memcpy(d, "<TD>", 4);
            if constexpr (Escape)
                d = copyEscapedHtml(d + 4, field.value);
            else
                d = core::CommaSplitter::copyValue(d + 4, field.value);
            std::memcpy(d, "</TD>\0\0\0", 8);  // one store; the zeros are overwritten or left
            d += 5;
        });
    if (std::size_t(limit - d) < 8) {
        out.commit(d);
        d = out.claim(8);
    }
    std::memcpy(d, "\r\n</TR>", 7);
    out.commit(d + 7);
    return result;
}

template <class Source>
core::CommaSplitter::Result commaRowToHtml(Source& source, core::CommaSplitter& splitter,
                                           core::OutBuffer& out) {
    return commaRowToHtml(source, splitter, out, [] {});
}

// The run of the method: one step per record, a row appended for each, read in the dialect;
// escape writes & < > " of the fields as character references.
std::unique_ptr<core::RecordRun> makeCommaToHtmlRun(
    core::LineReader& source, core::AppendWriter& destination,
    core::CommaDialect dialect = core::CommaDialect::Classic, bool escape = false);

}  // namespace quillex::convert
