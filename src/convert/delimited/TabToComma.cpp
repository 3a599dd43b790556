#include "convert/delimited/TabToComma.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::convert {
namespace {

#if defined(__SSE2__)
// Copies a block of 16 bytes to d, turning each tab into "," ; returns the new end.
// d needs room for 48 bytes.
inline char* quoteBlock(__m128i block, unsigned valid, char* d) {
    const __m128i tab = _mm_set1_epi8('\t');
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab))) & valid;
    alignas(16) char bytes[32];  // the block, then zeros for the whole-block loads below
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), block);
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), _mm_setzero_si128());
    unsigned from = 0;
    while (mask) {
        const unsigned at = unsigned(__builtin_ctz(mask));
        // Whole-block stores: the bytes past the tab are overwritten by the next step.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from)));
        d += at - from;
        std::memcpy(d, "\",\"", 3);
        d += 3;
        from = at + 1;
        mask &= mask - 1;
    }
    const unsigned count = 32 - unsigned(__builtin_clz(valid));  // valid is a run of low bits
    std::memcpy(d, bytes + from, 16 - from);
    return d + (count - from);
}
#endif

}  // namespace

// Equivalent to taking fields off the front until nothing is left: a trailing tab adds no
// field, so drop one and quote the rest with every tab turned into "," (a lone tab is one
// empty field). This is the method's whole hot path: one pass, 16 bytes at a time.
void tabLineToComma(std::string_view line, core::OutBuffer& out) {
    if (line.empty()) return;
    if (line.back() == '\t') line.remove_suffix(1);
    // Worst case: every byte a tab; plus the quotes and room for whole-block stores.
    char* d = out.claim(3 * line.size() + 2 + 48);
    *d++ = '"';
    const char* p = line.data();
    const char* const end = p + line.size();
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        d = quoteBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 0xffffu, d);
    if (p != end) {
        const unsigned n = unsigned(end - p);
        alignas(16) char tail[16] = {};
        std::memcpy(tail, p, n);
        d = quoteBlock(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)), (1u << n) - 1, d);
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
    *d++ = '"';
    out.commit(d);
}

}  // namespace quillex::convert
