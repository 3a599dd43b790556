#include "convert/delimited/DelimiterToComma.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::convert {
namespace {

constexpr std::string_view kSeparator = "\",\"";

#if defined(__SSE2__)
// Copies the valid low bytes of a 16-byte block to d, turning each byte equal to the needle
// into "," ; returns the new end. d needs room for 48 bytes (stores may run past the end).
inline char* quoteBlock(__m128i block, __m128i needle, unsigned valid, char* d) {
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, needle))) & valid;
    if (mask == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), block);
        return d + (32 - unsigned(__builtin_clz(valid)));  // valid is a run of low bits
    }
    alignas(16) char bytes[32];  // the block, then zeros for the whole-block loads below
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), block);
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes + 16), _mm_setzero_si128());
    unsigned from = 0;
    while (mask) {
        const unsigned at = unsigned(__builtin_ctz(mask));
        // Whole-block stores: the bytes past the match are overwritten by the next step.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from)));
        d += at - from;
        std::memcpy(d, kSeparator.data(), 3);
        d += 3;
        from = at + 1;
        mask &= mask - 1;
    }
    const unsigned count = 32 - unsigned(__builtin_clz(valid));
    std::memcpy(d, bytes + from, 16 - from);
    return d + (count - from);
}
#endif

// One-byte delimiter: the method's hot path, one pass, 16 bytes at a time.
char* replaceByte(std::string_view line, char delimiter, char* d) {
    const char* p = line.data();
    const char* const end = p + line.size();
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(delimiter);
    for (; end - p >= 16; p += 16)
        d = quoteBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), needle, 0xffffu, d);
    if (p != end) {
        const unsigned n = unsigned(end - p);
        alignas(16) char tail[16] = {};
        std::memcpy(tail, p, n);
        d = quoteBlock(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)), needle,
                       (1u << n) - 1, d);
    }
#else
    for (; p != end; ++p) {
        if (*p == delimiter) {
            std::memcpy(d, kSeparator.data(), 3);
            d += 3;
        } else {
            *d++ = *p;
        }
    }
#endif
    return d;
}

char* replaceText(std::string_view line, std::string_view delimiter, char* d) {
    for (;;) {
        const std::size_t at = line.find(delimiter);
        const std::size_t keep = at == std::string_view::npos ? line.size() : at;
        std::memcpy(d, line.data(), keep);
        d += keep;
        if (at == std::string_view::npos) return d;
        std::memcpy(d, kSeparator.data(), 3);
        d += 3;
        line.remove_prefix(at + delimiter.size());
    }
}

}  // namespace

std::string delimiterFromText(std::string_view text) {
    if (text == "Tab") return "\t";
    return std::string(text);
}

void DelimiterToComma::operator()(std::string_view line, core::OutBuffer& out) const {
    // Worst case: every byte a one-byte delimiter; plus the quotes and room for block stores.
    char* d = out.claim(3 * line.size() + 2 + 48);
    *d++ = '"';
    if (delimiter_.size() == 1) {
        d = replaceByte(line, delimiter_[0], d);
    } else if (delimiter_.empty() || delimiter_.size() > line.size()) {
        if (!line.empty()) std::memcpy(d, line.data(), line.size());
        d += line.size();
    } else {
        d = replaceText(line, delimiter_, d);
    }
    *d++ = '"';
    out.commit(d);
}

}  // namespace quillex::convert
