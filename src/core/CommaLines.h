// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The block pass (BlockLineRun) of the methods that read comma-delimited records: line
// ends, commas and quotes come from one set of masks per 64 bytes, and each line's fields are
// walked as events over them, as core::CommaSplitter splits them. A line the fast rule does not
// cover (a quoted field that goes on past its line; in the standard dialect a doubled quote or
// text after a closing quote) ends the pass, and the splitter takes it.
// Row: d = begin(d) opens a record, d = field(d, text, size) writes a field (text followed by
// readable bytes; a Row with field(d, text, size, quoted) is told whether it began with a quote),
// d = end(d) closes it with its line end. A Row with refused() may turn a
// record down once its fields are seen: the pass ends before that line. A Row with
// endThenBegin(d) closes a record and writes the next one's opening in one go (returning the
// close's end); d = opened(d) then steps over that opening.
#include <cstddef>
#include <cstdint>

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

template <class Masks, bool Standard, class Row>
QUILLEX_INLINE BlockPass commaLines(const char* const p, const std::size_t n, char* d,
                                    const std::size_t most, std::uint32_t* const ends,
                                    const Row& row) {
    const char* const end = p + n;
    char* const start = d;
    BlockPass pass{0, 0, d};
    // The field being walked starts at f; events before skip are not its own (its opening
    // quote, the comma after a closing quote, the LF of a CR LF).
    const char* f = p;
    bool quoted = *f == '"';
    bool afterComma = false;  // standard: a comma that ends the line adds an empty field
    const char* skip = f + quoted;
    const auto startField = [&](const char* at) {
        f = at;
        quoted = *f == '"';  // bytes past the pass are readable: a wrong guess ends no line
        skip = f + quoted;
    };
    d = row.begin(d);
    for (const char* base = p; base < end; base += 64) {
        const ByteMasks m = Masks::template of<true>(base, ',');
        std::uint64_t valid = ~std::uint64_t{0};
        if (const std::size_t left = std::size_t(end - base); left < 64)
            valid = (std::uint64_t{1} << left) - 1;
        const std::uint64_t lineEnds = m.ends & valid;
        const std::uint64_t commas = m.mark & valid;
        const std::uint64_t separators = commas | lineEnds;
        // The quotes that can close a quoted field: classic, those a comma or the line end
        // follows (a quote with anything else after it is the value's); standard, every one.
        std::uint64_t closing = m.quotes & valid;
        if constexpr (!Standard) {
            const char after = base[64];  // read past the pass only in the padding
            const bool next = after == ',' || after == '\r' || after == '\n';
            closing &= (separators >> 1) | (std::uint64_t(next) << 63);
        }
        // One event per field: what ends the field begun at f, at or after skip, whose bit is
        // rel; kept as a bit, not a pointer, while the walk stays in this block.
        std::size_t rel = skip > base ? std::size_t(skip - base) : 0;
        for (;; rel = std::size_t(skip - base)) {
            if (rel >= 64) break;
            const std::uint64_t bits = (quoted ? closing | lineEnds : separators) >> rel;
            if (!bits) break;
            const std::size_t i = rel + std::size_t(__builtin_ctzll(bits));
            const char* const at = base + i;
            if (quoted) {
                if ((lineEnds >> i) & 1) return pass;  // the field goes on in the next line
                const char next = at[1];
                if (next == ',') {
                    d = putField(row, d, f + 1, std::size_t(at - f - 1), true);
                    afterComma = true;
                    startField(at + 2);
                    continue;
                }
                // Standard: a doubled quote, or text after the closing one
                if (Standard && next != '\r' && next != '\n') return pass;
                d = putField(row, d, f + 1, std::size_t(at - f - 1), true);
                afterComma = false;
                quoted = false;
                f = skip = at + 1;
                continue;
            }
            if ((commas >> i) & 1) {
                d = putField(row, d, f, std::size_t(at - f), false);
                afterComma = true;
                startField(at + 1);
                continue;
            }
            if (end - at < 2) return pass;  // the byte after a CR is not read yet
            if (at != f || (Standard && afterComma))
                d = putField(row, d, f, std::size_t(at - f), false);
            if constexpr (requires { row.refused(); })
                if (row.refused()) return pass;
            constexpr bool kFused = requires {
                row.endThenBegin(d);
            };
            if constexpr (kFused)
                d = row.endThenBegin(d);
            else
                d = row.end(d);
            const bool crlf = *at == '\r' && at[1] == '\n';
            pass.taken = std::size_t(at + 1 + crlf - p);
            pass.out = d;
            if (ends) ends[pass.records] = std::uint32_t(d - start);
            if (++pass.records == most) return pass;
            afterComma = false;
            startField(at + 1 + crlf);
            if constexpr (kFused)
                d = row.opened(d);
            else
                d = row.begin(d);
        }
    }
    return pass;
}

}  // namespace quillex::core
