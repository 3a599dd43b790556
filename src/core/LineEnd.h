#pragma once
// Finds the first CR or LF in a range in one pass (16 bytes at a time where SSE2 is there).
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::core {

inline const char* findLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
        if (mask != 0) return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    for (; p != end; ++p)
        if (*p == '\r' || *p == '\n') return p;
    return nullptr;
}

}  // namespace quillex::core
