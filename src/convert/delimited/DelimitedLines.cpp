// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/DelimitedLines.h"

#include <cstring>

#include "core/ByteMasks.h"
#include "core/ScanChoice.h"

namespace quillex::convert {

namespace {

// Whether the delimiter's bytes after its first two follow at.
QUILLEX_INLINE bool restMatches(const char* at, std::string_view delimiter) {
    for (std::size_t k = 2; k < delimiter.size(); ++k)
        if (at[k] != delimiter[k]) return false;
    return true;
}

// Each line as the line converters write it: a quote, the line with each delimiter as ",", a
// quote. Under TabFields the delimiter that ends a line is dropped (the "," it gave taken back)
// and an empty line gives an empty record. A delimiter of several bytes is marked by its first
// byte and confirmed by the rest; an occurrence starting inside the one before is passed over.
template <class Masks, bool Standard, DelimitedLines::Rule R, bool Multi>
QUILLEX_INLINE core::BlockPass delimitedLines(const char* const p, const std::size_t n, char* d,
                                              const std::size_t most, std::uint32_t* const ends,
                                              const std::string_view text) {
    constexpr bool kTabFields = R == DelimitedLines::Rule::TabFields;
    const char delimiter = text[0];
    const char* const end = p + n;
    char* const start = d;
    // Kept in locals, not in the result: the bytes written could alias it.
    std::size_t taken = 0, records = 0;
    char* out = d;
    const char* line = p;  // the line being converted
    const char* from = p;  // its first byte not yet copied
    *d++ = '"';
    for (const char* base = p; base < end; base += 64) {
        // Quotes in both dialects: a line holding one goes to the line converter, which doubles
        // them (standard) or counts them for the classic dialect's note.
        core::ByteMasks m = Masks::template of<true>(base, delimiter);
        // Several bytes: a candidate is a first byte followed by the second.
        if constexpr (Multi) m.mark &= Masks::template of<false>(base + 1, text[1]).mark;
        std::uint64_t events = m.ends | m.mark | m.quotes;
        events &= core::bitsBefore(base, end) & core::bitsFrom(base, from);
        while (events) {
            const std::size_t i = std::size_t(__builtin_ctzll(events));
            events &= events - 1;
            const char* const at = base + i;
            if constexpr (Multi) {
                // The rest of the delimiter lies before the padding ends (it is at most 16
                // bytes); one running past the pass's bytes leaves its line for a later pass.
                if (((m.mark >> i) & 1) && (at < from || !restMatches(at, text))) continue;
            }
            const std::size_t length = std::size_t(at - from);
            d = Masks::copyRun(d, from, length);
            if ((m.mark >> i) & 1) {
                std::memcpy(d, "\",\"\"", 4);  // one store; its last byte is written over
                d += 3;
                from = at + (Multi ? text.size() : 1);
                continue;
            }
            if ((m.quotes >> i) & 1) return core::BlockPass{taken, records, out};
            if (end - at < 2)
                return core::BlockPass{taken, records, out};  // the byte after a CR is not read yet
            const bool crlf = *at == '\r' && at[1] == '\n';
            if (!kTabFields) {
                *d++ = '"';
            } else if (at == line) {
                d = out;
            } else {
                if (at[-1] == delimiter) d -= 3;
                *d++ = '"';
            }
            d[0] = '\r';
            d[1] = '\n';
            d += 2;
            from = line = at + 1 + crlf;
            events &= events - crlf;  // the LF, when it is in this block
            taken = std::size_t(line - p);
            out = d;
            if (ends) ends[records] = std::uint32_t(d - start);
            if (++records == most) return core::BlockPass{taken, records, out};
            *d++ = '"';
        }
    }
    return core::BlockPass{taken, records, out};
}

template <bool Standard, DelimitedLines::Rule R, bool Multi>
core::BlockPass linesPlain(const char* p, std::size_t n, char* d, std::size_t most,
                           std::uint32_t* ends, std::string_view delimiter) {
    return delimitedLines<core::Sse2Masks, Standard, R, Multi>(p, n, d, most, ends, delimiter);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard, DelimitedLines::Rule R, bool Multi>
QUILLEX_AVX2 core::BlockPass linesAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                       std::uint32_t* ends, std::string_view delimiter) {
    return delimitedLines<core::Avx2Masks, Standard, R, Multi>(p, n, d, most, ends, delimiter);
}
#endif

template <bool Standard, DelimitedLines::Rule R, bool Multi>
DelimitedLines::Kernel choose() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &linesAvx2<Standard, R, Multi>;
#endif
    return &linesPlain<Standard, R, Multi>;
}

template <bool Standard>
DelimitedLines::Kernel choose(DelimitedLines::Rule rule, bool multi) {
    using enum DelimitedLines::Rule;
    if (rule == TabFields) return choose<Standard, TabFields, false>();
    return multi ? choose<Standard, WholeLine, true>() : choose<Standard, WholeLine, false>();
}

}  // namespace

bool DelimitedLines::takes(std::string_view delimiter) {
    return !delimiter.empty() && delimiter.size() <= kLongestDelimiter &&
           delimiter.find_first_of("\r\n") == std::string_view::npos &&
           (delimiter.size() == 1 || delimiter.find('"') == std::string_view::npos);
}

DelimitedLines::DelimitedLines(std::string delimiter, bool standard, Rule rule)
    : delimiter_(std::move(delimiter)) {
    const bool multi = delimiter_.size() > 1;
    kernel_ = standard ? choose<true>(rule, multi) : choose<false>(rule, multi);
}

}  // namespace quillex::convert
