// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block pass (BlockLineRun) of the methods that read comma-delimited records: line
// ends and commas (and quotes, in the standard dialect) come from one set of masks per 64 bytes,
// and each line's fields are walked from separator to separator over them, as
// CommaSplitter splits them: a quoted field ends at the first separator a quote comes
// before, so no quote needs a look of its own. A line the fast rule does not
// cover (a quoted field that goes on past its line; in the standard dialect a doubled quote or
// text after a closing quote) ends the pass, and the splitter takes it.
// Row: d = begin(d) opens a record, d = field(d, text, size) writes a field (text followed by
// readable bytes; a Row with field(d, text, size, quoted) is told whether it began with a quote),
// d = end(d) closes it with its line end. A Row with refused(line, lineEnd, rowStart, d), or
// refused(), may turn a record down once its fields are seen (the line's bytes, and what the
// row wrote of it in [rowStart, d)): the pass ends before that line. A Row with
// endThenBegin(d) closes a record and writes the next one's opening in one go (returning the
// close's end); d = opened(d) then steps over that opening.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/BlockLineRun.h"
#include "core/ByteMasks.h"

namespace quillex::core {

// A function, not a lambda: it is inlined into the kernel built for its instruction set.
template <class Row>
QUILLEX_INLINE char* putField(const Row& row, char* d, const char* text, std::size_t size,
                              bool quoted) {
    if constexpr (requires { row.field(d, text, size, quoted); })
        return row.field(d, text, size, quoted);
    else
        return row.field(d, text, size);
}

// Whether a quote lies in [from, to), to inside the 64 bytes at base whose quotes are given.
QUILLEX_INLINE bool quoteWithin(const char* from, const char* to, const char* base,
                                std::uint64_t quotes) {
    if (from < base) return std::memchr(from, '"', std::size_t(to - from)) != nullptr;
    const std::size_t first = std::size_t(from - base), last = std::size_t(to - base);
    return ((quotes & ((std::uint64_t{1} << last) - 1)) >> first) != 0;
}

template <class Masks, bool Standard, class Row>
QUILLEX_INLINE BlockPass commaLines(const char* const p, const std::size_t n, char* d,
                                    const std::size_t most, std::uint32_t* const ends,
                                    const Row& row) {
    const char* const end = p + n;
    char* const start = d;
    // What the pass took, kept in locals: stores through d may alias a struct in memory.
    const char* taken = p;
    std::size_t records = 0;
    char* out = d;
    const auto done = [&] { return BlockPass{std::size_t(taken - p), records, out}; };
    const char* f = p;     // where the field being walked starts
    const char* line = p;  // where its line starts
    // Standard: a field starting before this may hold a quote inside it. Only a quote with no
    // separator beside it can be inside a field closed at its first separator.
    const char* quotesUntil = p;
    d = row.begin(d);
    for (const char* base = p; base < end; base += 64) {
        // Only the standard dialect looks at quotes inside a field.
        const ByteMasks m = Masks::template of<Standard>(base, ',');
        const std::uint64_t valid = bitsBefore(base, end);
        std::uint64_t separators = (m.mark | m.ends) & valid;
        if constexpr (Standard)
            if (m.quotes & valid & ~((separators << 1) | (separators >> 1)))
                quotesUntil = base + 64;
        separators &= bitsFrom(base, f);
        while (separators) {
            const std::size_t i = std::size_t(__builtin_ctzll(separators));
            separators &= separators - 1;
            const char* const at = base + i;
            const bool lineEnd = *at != ',';  // a byte compare: no shift of the mask
            const char* text = f;
            std::size_t size = std::size_t(at - f);
            const bool quoted = *f == '"';
            if (quoted) {
                // A quoted field closes at the first separator a quote (not its opening one)
                // comes before; any other separator is part of its value.
                if (size < 2 || at[-1] != '"') {
                    if (lineEnd) return done();  // the field goes on in the next line
                    quotesUntil = base + 64;
                    continue;
                }
                // Standard: a quote inside is doubled or ends the value early
                if constexpr (Standard)
                    if (f < quotesUntil && quoteWithin(f + 1, at - 1, base, m.quotes))
                        return done();
                ++text;
                size -= 2;
            }
            if (!lineEnd) {
                d = putField(row, d, text, size, quoted);
                f = at + 1;
                continue;
            }
            if (end - at < 2) return done();  // the byte after a CR is not read yet
            // Classic: a comma that ends the line adds no field
            if (at != f || (Standard && f != line)) d = putField(row, d, text, size, quoted);
            if constexpr (requires { row.refused(line, at, d, d); }) {
                if (row.refused(line, at, out, d)) return done();
            } else if constexpr (requires { row.refused(); }) {
                if (row.refused()) return done();
            }
            constexpr bool kFused = requires {
                row.endThenBegin(d);
            };
            if constexpr (kFused)
                d = row.endThenBegin(d);
            else
                d = row.end(d);
            const bool crlf = *at == '\r' && at[1] == '\n';
            separators &= separators - crlf;  // the LF, when it is in this block
            taken = at + 1 + crlf;
            out = d;
            if (ends) ends[records] = std::uint32_t(d - start);
            if (++records == most) return done();
            f = line = at + 1 + crlf;
            if constexpr (kFused)
                d = row.opened(d);
            else
                d = row.begin(d);
        }
    }
    return done();
}

}  // namespace quillex::core
