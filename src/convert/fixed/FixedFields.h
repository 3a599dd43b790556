// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces the fixed-width converters share: a field cut from its positions in a line and
// trimmed of spaces, and a value placed in its width. These run once per field of every record,
// so they work 16 bytes at a time where the line allows: loads never leave the line, and
// stores may run up to kSlack bytes past what they write (callers claim that room).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/fixed/FixedLayoutFile.h"
#include "core/ColumnUnit.h"
#include "core/OutBuffer.h"

namespace quillex::convert {

inline constexpr std::size_t kSlack = 16;
// Records up to this size are claimed in one piece; wider layouts claim field by field.
inline constexpr std::size_t kOneClaimLimit = 64 * 1024;

// Any field: the general form of trimmedFieldAt.
std::string_view trimmedFieldSlow(std::string_view line, std::size_t start, std::size_t length);

// The characters from start (1-based) on, at most length of them, none past the line's end,
// with the spaces around them removed (tabs and other characters stay). An empty value still
// points into the line.
inline std::string_view trimmedFieldAt(std::string_view line, std::size_t start,
                                       std::size_t length) {
#if defined(__SSE2__)
    // The usual case, a short field wholly inside a line of 16 bytes or more: one look at a
    // 16-byte window of the line that holds the field.
    const std::size_t size = line.size();
    if (length <= 16 && size >= 16 && start >= 1 && start - 1 + length <= size) {
        const char* const b = line.data() + (start - 1);
        const char* const base = size - (start - 1) >= 16 ? b : line.data() + size - 16;
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base));
        const unsigned spaces =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(' '))));
        const unsigned solid = ~spaces & (((1u << length) - 1) << (b - base));
        if (!solid) return {b, 0};
        const int first = __builtin_ctz(solid);
        return {base + first, std::size_t(32 - __builtin_clz(solid) - first)};
    }
#endif
    return trimmedFieldSlow(line, start, length);
}

// trimmedFieldAt with start and length counted in UTF-8 characters.
inline std::string_view trimmedCharacterField(std::string_view line, std::size_t start,
                                              std::size_t length) {
    const std::string_view span = core::characterSpan(line, start, length);
    return trimmedFieldSlow(span, 1, span.size());
}

// Where a line must reach for shortFieldAt to take every row of a layout: the end of the
// farthest row, or 0 when a row starts before the line or is longer than 16 (or there are none).
inline std::size_t shortFieldsReach(const Layout& layout) {
    std::size_t reach = 0;
    for (const LayoutRow& row : layout.rows) {
        if (row.start == 0 || row.length > 16) return 0;
        reach = std::max(reach, row.start - 1 + row.length);
    }
    return reach;
}

// trimmedFieldAt for a row of at most 16 characters that lies wholly in a line followed by at
// least 16 readable bytes (as LineReader's lines are): one load at the field's start.
inline std::string_view shortFieldAt(std::string_view line, const LayoutRow& row) {
    const char* const b = line.data() + (row.start - 1);
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const unsigned spaces = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(' '))));
    const unsigned solid = ~spaces & ((1u << row.length) - 1);
    if (!solid) return {b, 0};
    const int first = __builtin_ctz(solid);
    return {b + first, std::size_t(32 - __builtin_clz(solid) - first)};
#else
    return trimmedFieldSlow(line, row.start, row.length);
#endif
}

// Copies a value to d; the bytes up to safeEnd after its start may be read. Returns the end.
inline char* putBytes(char* d, std::string_view value, const char* safeEnd) {
    const char* s = value.data();
    const std::size_t n = value.size();
#if defined(__SSE2__)
    if (n <= 16 && safeEnd - s >= 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        return d + n;
    }
#else
    (void)safeEnd;
#endif
    // Two overlapping pieces cover a short value without reading past it.
    if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + n - 8, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + n - 4, 4);
        std::memcpy(d, &head, 4);
        std::memcpy(d + n - 4, &tail, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
    } else {
        std::memcpy(d, s, n);
    }
    return d + n;
}

// Writes n copies of c to d; returns the end written.
inline char* putFill(char* d, char c, std::size_t n) {
#if defined(__SSE2__)
    if (n <= 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_set1_epi8(c));
        return d + n;
    }
#endif
    std::memset(d, c, n);
    return d + n;
}

// The value followed by fill spaces (Left), or after fill spaces (Right) or zeros (Zero).
inline char* putAligned(char* d, std::string_view value, std::size_t fill, Align align,
                        const char* safeEnd) {
    if (align == Align::Left) return putFill(putBytes(d, value, safeEnd), ' ', fill);
    return putBytes(putFill(d, align == Align::Zero ? '0' : ' ', fill), value, safeEnd);
}

}  // namespace quillex::convert
