// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copies the ASCII bytes that lead a block of text a vector register at a time: the converters
// of one-byte sets go through ASCII this way and take the byte after it by their table.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::core {

inline constexpr std::size_t kAsciiBlock = 16;

// Stores the kAsciiBlock bytes at from to to (all of them: the caller writes over those after
// the first byte above 0x7F) and gives how many lead below 0x80 (kAsciiBlock when all do).
inline std::size_t copyAsciiBlock(const char* from, char* to) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
    const unsigned high = unsigned(_mm_movemask_epi8(block));
    return high ? std::size_t(std::countr_zero(high)) : kAsciiBlock;
#else
    std::uint64_t words[2];
    std::memcpy(words, from, 16);
    std::memcpy(to, words, 16);
    for (std::size_t w = 0; w < 2; ++w)
        if (const std::uint64_t high = words[w] & 0x8080808080808080ull)
            return w * 8 + std::size_t(std::countr_zero(high)) / 8;
    return kAsciiBlock;
#endif
}

}  // namespace quillex::core
