// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LineEnds.h"

#include "core/ByteMasks.h"
#include "core/ScanChoice.h"

namespace quillex::core {

namespace {

template <class Masks>
QUILLEX_INLINE std::size_t lineEndsIn(const char* p, std::size_t n, std::uint32_t* at,
                                      std::size_t most) {
    std::size_t found = 0;
    std::size_t from = 0;  // the first byte of the line after the last end found
    for (std::size_t base = 0; base < n; base += 64) {
        std::uint64_t ends = Masks::template of<false>(p + base, '\r').ends;
        // Bits past n are dropped, and so are those before from: with a CR at 63 and its LF at 64,
        // from is 65, so the next block does not count that LF as a second end.
        ends &= bitsBefore(p + base, p + n) & bitsFrom(p + base, p + from);
        while (ends) {
            const std::size_t i = std::size_t(__builtin_ctzll(ends));
            ends &= ends - 1;
            const std::size_t end = base + i;
            // An end in the last byte stays uncounted, which also keeps p[end + 1] inside the
            // block.
            if (n - end < 2) return found;
            const bool crlf = p[end] == '\r' && p[end + 1] == '\n';
            // Subtracting 1 clears the lowest set bit, here the LF; subtracting 0 leaves the mask
            // unchanged.
            ends &= ends - crlf;  // the LF, when it is in this block
            from = end + 1 + crlf;
            at[found] = std::uint32_t(end);
            // The limit is tested only after the store, so most must be at least 1.
            if (++found == most) return found;
        }
    }
    return found;
}

std::size_t lineEndsPlain(const char* p, std::size_t n, std::uint32_t* at, std::size_t most) {
    return lineEndsIn<Sse2Masks>(p, n, at, most);
}

#if QUILLEX_HAVE_AVX2_KERNELS
QUILLEX_AVX2 std::size_t lineEndsAvx2(const char* p, std::size_t n, std::uint32_t* at,
                                      std::size_t most) {
    return lineEndsIn<Avx2Masks>(p, n, at, most);
}
#endif

}  // namespace

std::size_t findLineEnds(const char* p, std::size_t n, std::uint32_t* at, std::size_t most) {
#if QUILLEX_HAVE_AVX2_KERNELS
    // Chosen once, on the first call, and kept for later ones.
    static const auto kernel = scanWithAvx2() ? &lineEndsAvx2 : &lineEndsPlain;
    return kernel(p, n, at, most);
#else
    return lineEndsPlain(p, n, at, most);
#endif
}

}  // namespace quillex::core
