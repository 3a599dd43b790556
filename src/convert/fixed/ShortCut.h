// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A short field (at most 16 bytes, wholly inside a line followed by 16 readable bytes) cut out
// and trimmed with one load: the per-field work of the fixed-width converters' fast ways. A
// value it gives may be copied 16 bytes at a time: those bytes are still the line's or its
// padding.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/fixed/FixedLayoutFile.h"

namespace quillex::convert {

struct ShortCut {
    std::uint32_t offset = 0;  // the field's first byte in the line
    std::uint32_t mask = 0;    // one bit for each of its bytes
};

// For a row that shortFieldsReach accepted.
inline ShortCut shortCutOf(const LayoutRow& row) {
    return {std::uint32_t(row.start - 1), std::uint32_t((1u << row.length) - 1)};
}

struct ShortValue {
    const char* data;
    std::uint32_t size;
};

// The bits of the field's bytes equal to c.
inline std::uint32_t bytesEqual(const char* line, ShortCut cut, char c) {
    const char* const p = line + cut.offset;
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c)))) & cut.mask;
#else
    std::uint32_t bits = 0;
    for (unsigned i = 0; i < 16; ++i) bits |= std::uint32_t(p[i] == c) << i;
    return bits & cut.mask;
#endif
}

// The field's bytes without the spaces around them (an empty value still points into the line).
inline ShortValue cutShort(const char* line, ShortCut cut) {
    const std::uint32_t solid = ~bytesEqual(line, cut, ' ') & cut.mask;
    const char* const p = line + cut.offset;
    if (!solid) return {p, 0};
    const unsigned first = unsigned(__builtin_ctz(solid));
    const unsigned last = 31u ^ unsigned(__builtin_clz(solid));  // one bit scan
    return {p + first, last + 1 - first};
}

// Copies a value cutShort gave; 16 bytes are written. Returns the end of the value.
inline char* putShort(char* d, ShortValue value) {
    std::memcpy(d, value.data, 16);
    return d + value.size;
}

}  // namespace quillex::convert
