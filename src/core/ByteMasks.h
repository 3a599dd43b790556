// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bit masks of chosen bytes over 64 bytes at a time, the building block of the kernels that find
// line ends and a method's special bytes in one pass: bit i stands for p[i]. Each kernel is built
// twice, once per instruction set (QUILLEX_BYTE_MASKS_AVX2 marks the 32-byte one), and
// core::scanWithAvx2() picks one at run time.
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUILLEX_HAVE_AVX2_KERNELS 1
#define QUILLEX_AVX2 __attribute__((target("avx2")))
#else
#define QUILLEX_HAVE_AVX2_KERNELS 0
#define QUILLEX_AVX2
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__GNUC__) || defined(__clang__)
#define QUILLEX_INLINE inline __attribute__((always_inline))
#else
#define QUILLEX_INLINE inline
#endif

namespace quillex::core {

struct ByteMasks {
    std::uint64_t ends = 0;    // CR or LF
    std::uint64_t mark = 0;    // the method's byte (a delimiter)
    std::uint64_t quotes = 0;  // double quotes, when asked for
};

// The bits of the 64 bytes at base that a pass reads: those before end (the window may run
// past it), and from `from` on (bytes before it went with an earlier line: a CR LF's LF).
QUILLEX_INLINE std::uint64_t bitsBefore(const char* base, const char* end) {
    const std::size_t left = std::size_t(end - base);
    return left < 64 ? (std::uint64_t{1} << left) - 1 : ~std::uint64_t{0};
}
QUILLEX_INLINE std::uint64_t bitsFrom(const char* base, const char* from) {
    return from > base ? ~std::uint64_t{0} << (from - base) : ~std::uint64_t{0};
}

// The 16-byte kernels' masks.
struct Sse2Masks {
    template <bool Quotes>
    static QUILLEX_INLINE ByteMasks of(const char* p, char mark) {
        ByteMasks m;
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
        const __m128i mk = _mm_set1_epi8(mark), qt = _mm_set1_epi8('"');
        for (int i = 0; i < 4; ++i) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const unsigned shift = unsigned(16 * i);
            m.ends |= std::uint64_t(unsigned(_mm_movemask_epi8(
                          _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)))))
                      << shift;
            m.mark |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, mk)))) << shift;
            if constexpr (Quotes)
                m.quotes |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, qt))))
                            << shift;
        }
#else
        for (int i = 0; i < 64; ++i) {
            m.ends |= std::uint64_t(p[i] == '\r' || p[i] == '\n') << i;
            m.mark |= std::uint64_t(p[i] == mark) << i;
            if constexpr (Quotes) m.quotes |= std::uint64_t(p[i] == '"') << i;
        }
#endif
        return m;
    }
    static QUILLEX_INLINE void copy16(char* to, const char* from) {
#if defined(__SSE2__)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#else
        for (int i = 0; i < 16; ++i) to[i] = from[i];
#endif
    }
    // Copies size bytes (at least one store) in 16-byte stores, which read and write up to 15
    // bytes past them (the reader's padding and the claimed room allow it); where it ends.
    static QUILLEX_INLINE char* copyRun(char* to, const char* from, std::size_t size) {
        copy16(to, from);  // most runs are short: one store and one test
        if (size > 16) [[unlikely]]
            for (std::size_t k = 16; k < size; k += 16) copy16(to + k, from + k);
        return to + size;
    }
};

#if QUILLEX_HAVE_AVX2_KERNELS
// The 32-byte kernels' masks; only called from functions built for AVX2 (not forced inline:
// the generic kernel body that calls them is built for both, and inlines them in the AVX2 one).
struct Avx2Masks {
    template <bool Quotes>
    static QUILLEX_AVX2 inline ByteMasks of(const char* p, char mark) {
        ByteMasks m;
        const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
        const __m256i mk = _mm256_set1_epi8(mark), qt = _mm256_set1_epi8('"');
        for (int i = 0; i < 2; ++i) {
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
            const unsigned shift = unsigned(32 * i);
            m.ends |= std::uint64_t(unsigned(_mm256_movemask_epi8(
                          _mm256_or_si256(_mm256_cmpeq_epi8(b, cr), _mm256_cmpeq_epi8(b, lf)))))
                      << shift;
            m.mark |= std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, mk))))
                      << shift;
            if constexpr (Quotes)
                m.quotes |= std::uint64_t(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, qt))))
                            << shift;
        }
        return m;
    }
    static QUILLEX_AVX2 inline void copy16(char* to, const char* from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }
    static QUILLEX_AVX2 inline char* copyRun(char* to, const char* from, std::size_t size) {
        copy16(to, from);  // as Sse2Masks::copyRun
        if (size > 16) [[unlikely]]
            for (std::size_t k = 16; k < size; k += 16) copy16(to + k, from + k);
        return to + size;
    }
};
#endif

}  // namespace quillex::core
