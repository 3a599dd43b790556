// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/TabToComma.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "convert/delimited/DelimitedLines.h"
#include "core/BlockLineRun.h"
#include "core/LinePieces.h"
#include "core/QuotedValues.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::convert {

namespace {

// Writes the bytes [p, end) at d with every tab turned into "," and returns the new end; d needs
// room for 3 bytes per input byte plus 16 (whole-block stores). This is the method's whole hot
// path, done 16 bytes at a time.
char* convertSpan(const char* p, const char* const end, char* d) {
#if defined(__SSE2__)
    // Per block, the tabs come from one mask: the segment copies do not wait on each other.
    const __m128i tab = _mm_set1_epi8('\t');
    const auto copy16 = [](char* to, const char* from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    };
    for (; p < end; p += 16) {
        const std::size_t left = std::size_t(end - p);
        const unsigned count = left < 16 ? unsigned(left) : 16;
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), tab)));
        if (count < 16) mask &= (1u << count) - 1;  // the bytes past the span are not its data
        unsigned from = 0;
        while (mask) {
            const unsigned at = unsigned(__builtin_ctz(mask));
            copy16(d, p + from);
            d += at - from;
            std::memcpy(d, "\",\"", 3);
            d += 3;
            from = at + 1;
            mask &= mask - 1;
        }
        copy16(d, p + from);
        d += count - from;
    }
#else
    for (; p != end; ++p) {
        if (*p == '\t') {
            std::memcpy(d, "\",\"", 3);
            d += 3;
        } else {
            *d++ = *p;
        }
    }
#endif
    return d;
}

constexpr std::size_t kPiece = core::kLinePiece;

// Equivalent to taking fields off the front until nothing is left: a trailing tab adds no
// field, so drop one and quote the rest with every tab turned into "," (a lone tab is one
// empty field). piece is called after each kPiece bytes of a long line.
template <class AfterPiece>
void convertLine(std::string_view line, core::OutBuffer& out, AfterPiece afterPiece) {
    if (line.empty()) return;
    if (line.back() == '\t') line.remove_suffix(1);
    const char* p = line.data();
    const char* const end = p + line.size();
    // Worst case: every byte a tab; plus the quotes and room for one whole-block store.
    char* d = out.claim(3 * std::min(line.size(), kPiece) + 2 + 16);
    *d++ = '"';
    while (std::size_t(end - p) > kPiece) {
        d = convertSpan(p, p + kPiece, d);
        p += kPiece;
        out.commit(d);
        afterPiece();
        d = out.claim(3 * std::min(std::size_t(end - p), kPiece) + 1 + 16);
    }
    d = convertSpan(p, end, d);
    *d++ = '"';
    out.commit(d);
}

// The fields the standard dialect quotes its own way, for a line that holds a quote (without
// the tab that ends it); nothing when both dialects write the same bytes.
std::optional<std::string_view> standardFields(std::string_view line) {
    if (line.empty() || !std::memchr(line.data(), '"', line.size())) return std::nullopt;
    if (line.back() == '\t') line.remove_suffix(1);
    return line;
}

template <class Convert>
std::unique_ptr<core::RecordRun> makeBlockRun(core::LineReader& source,
                                              core::AppendWriter& destination, Convert convert,
                                              bool standard) {
    return std::make_unique<core::BlockLineRun<Convert, DelimitedLines>>(
        source, destination, std::move(convert),
        DelimitedLines("\t", standard, DelimitedLines::Rule::TabFields));
}

}  // namespace

void tabLineToComma(std::string_view line, core::OutBuffer& out) {
    convertLine(line, out, [] {});
}

void tabLineToStandardComma(std::string_view line, core::OutBuffer& out) {
    if (const auto fields = standardFields(line))
        return core::writeStandardFields(*fields, "\t", out);
    tabLineToComma(line, out);
}

std::unique_ptr<core::RecordRun> makeTabToCommaRun(core::LineReader& source,
                                                   core::AppendWriter& destination,
                                                   core::CommaDialect dialect) {
    // A long line's record goes out in pieces: memory is bounded by the line, not by its
    // record, up to three times as long.
    const auto classic = [](std::string_view line, core::AppendWriter& destination) {
        if (std::memchr(line.data(), '"', line.size())) [[unlikely]]
            destination.countQuotedValues(core::valuesHoldingQuote(line, "\t"));
        convertLine(line, destination.buffer(),
                    [&destination] { destination.writeLongRecordPart(); });
    };
    if (dialect == core::CommaDialect::Standard) {
        auto convert = [classic](std::string_view line, core::AppendWriter& destination) {
            if (const auto fields = standardFields(line))
                return core::writeStandardFields(*fields, "\t", destination);
            classic(line, destination);
        };
        return makeBlockRun(source, destination, convert, true);
    }
    return makeBlockRun(source, destination, classic, false);
}

}  // namespace quillex::convert
