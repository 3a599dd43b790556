// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row's formatted value written straight into the record the destination builds, with no
// working string on the way, bare or in quotes as the output form says.
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/AppendWriter.h"
#include "core/CommaDialect.h"
#include "core/Text.h"
#include "reformat/FieldFormat.h"
#include "reformat/FieldWrites.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {

// value in upper (or lower) case at d, as core::toUpperAscii changes each byte; returns the end.
// padded: value is followed by 16 readable bytes and d has room for value.size() + 15 bytes (as
// writeInQuotes gives), so it goes 16 bytes at a time.
inline char* writeCaseChanged(char* d, std::string_view value, bool upper, bool padded) {
#if defined(__SSE2__)
    if (padded) {
        // Signed compares: bytes 128-255 are negative, so no letters.
        const __m128i low = _mm_set1_epi8(upper ? 'a' - 1 : 'A' - 1);
        const __m128i high = _mm_set1_epi8(upper ? 'z' + 1 : 'Z' + 1);
        const __m128i flip = _mm_set1_epi8(0x20);
        for (std::size_t i = 0; i < value.size(); i += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value.data() + i));
            const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(b, low), _mm_cmplt_epi8(b, high));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_xor_si128(b, _mm_and_si128(letter, flip)));
        }
        return d + value.size();
    }
#endif
    (void)padded;
    if (upper)
        for (const char c : value) *d++ = core::toUpperAscii(c);
    else
        for (const char c : value) *d++ = core::toLowerAscii(c);
    return d;
}

// A mask's result written straight into the record, with no copy on the way: in quotes, or
// bare where the output form takes it for a number (which holds no quote: nothing was doubled
// or counted, so dropping the quotes leaves the rest as it is).
inline void writeMasked(core::AppendWriter& destination, const CompiledFormat& format,
                        std::string_view value, bool quoted, core::CommaDialect dialect) {
    char* begin = nullptr;
    std::size_t size = 0;
    bool bare = false;
    writeInQuotes(destination, format.maskSize(), 0, dialect, [&](char* d) {
        char* const end = format.writeMask(d, value);
        begin = d;
        size = std::size_t(end - d);
        bare = !quoted && isBareNumberText(std::string_view(d, size));
        return end;
    });
    if (!bare) return;
    std::memmove(begin - 1, begin, size);
    (begin - 1)[size] = ',';  // right after the value, one place left
    core::OutBuffer& out = destination.buffer();
    out.truncate(out.size() - 2);
}

// A date, number or string pattern's text written straight into the record, bare or in quotes
// as the output form says (the row's format is no Numeric one, so nothing is refused); false,
// with nothing written, when the format gives the value back as it is or its text is longer
// than the room, which the general way then writes.
inline bool writePatternInPlace(core::AppendWriter& destination, const CompiledFormat& format,
                                std::string_view value, bool quoted, core::CommaDialect dialect) {
    constexpr std::size_t kRoom = 256;
    core::OutBuffer& out = fieldRoom(destination);
    char* const d = out.claim(core::quotedRoom(kRoom) + 1);
    char* end = format.writeInPlace(d + 1, kRoom, value);
    if (!end) return false;
    const std::string_view text(d + 1, std::size_t(end - d - 1));
    if (!quoted && isBareNumberText(text)) {
        std::memmove(d, d + 1, text.size());
        d[text.size()] = ',';
        out.commit(d + text.size() + 1);
        return true;
    }
    *d = '"';
    // A quote comes from the pattern's text or a string pattern's value; the room after the
    // text is readable.
    if (holdsQuotePadded(text)) [[unlikely]] {
        if (dialect == core::CommaDialect::Standard)
            end = core::doubleQuotesInPlace(d + 1, end);
        else
            destination.countQuotedValues(1);
    }
    *end++ = '"';
    *end++ = ',';
    out.commit(end);
    return true;
}

}  // namespace quillex::reformat
