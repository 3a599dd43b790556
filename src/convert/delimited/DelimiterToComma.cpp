// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/DelimiterToComma.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "convert/delimited/DelimitedLines.h"
#include "core/BlockLineRun.h"
#include "core/LinePieces.h"
#include "core/QuotedValues.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define QUILLEX_HAVE_SHUFFLE 1
#endif

namespace quillex::convert {
namespace {

constexpr std::string_view kSeparator = "\",\"";

#if QUILLEX_HAVE_SHUFFLE
// For each pattern of delimiter bytes in 8 input bytes, where each output byte comes from in a
// register holding the 8 bytes followed by a double quote and a comma: a delimiter becomes
// quote, comma, quote (8, 9, 8). Up to 24 output bytes, the rest filled with zero bytes.
struct Expansion {
    alignas(16) std::array<std::uint8_t, 32> from;
    unsigned extra;  // output bytes beyond the input: 2 per delimiter
};
constexpr std::array<Expansion, 256> makeExpansions() {
    std::array<Expansion, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned j = 0;
        for (unsigned i = 0; i < 8; ++i) {
            if (mask & (1u << i)) {
                table[mask].from[j++] = 8;
                table[mask].from[j++] = 9;
                table[mask].from[j++] = 8;
            } else {
                table[mask].from[j++] = std::uint8_t(i);
            }
        }
        table[mask].extra = j - 8;
        for (; j < 32; ++j) table[mask].from[j] = 0x80;
    }
    return table;
}
constexpr std::array<Expansion, 256> kExpansions = makeExpansions();

// Shuffle controls that move the top k bytes of a register to its bottom: 16 - k onwards.
constexpr std::array<std::uint8_t, 32> kShiftDown = {
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// Writes the expansion of the 8 bytes in the low half of `bytes` (whose high half holds the
// quote and the comma); the first `valid` of them count. Stores 32 bytes at d.
__attribute__((target("ssse3"))) inline char* expandHalf(__m128i bytes, unsigned mask,
                                                         unsigned valid, char* d) {
    const Expansion& e = kExpansions[mask];
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(d),
        _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(e.from.data()))));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(d + 16),
        _mm_shuffle_epi8(bytes,
                         _mm_load_si128(reinterpret_cast<const __m128i*>(e.from.data() + 16))));
    return d + valid + e.extra;
}

// One block of 16 bytes, the first `valid` of which count: each half picks its shuffle.
__attribute__((target("ssse3"))) inline char* expandBlock(__m128i block, __m128i needle,
                                                          unsigned valid, char* d) {
    // The quote and the comma in both halves, for the high half's shuffle source too.
    const __m128i quoteComma = _mm_set_epi8(0, 0, 0, 0, 0, 0, ',', '"', 0, 0, 0, 0, 0, 0, ',', '"');
    const unsigned mask =
        unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, needle))) & ((1u << valid) - 1);
    d = expandHalf(_mm_unpacklo_epi64(block, quoteComma), mask & 0xff, valid < 8 ? valid : 8, d);
    if (valid > 8) d = expandHalf(_mm_unpackhi_epi64(block, quoteComma), mask >> 8, valid - 8, d);
    return d;
}

// One-byte delimiter, the method's hot path: one pass, 16 bytes at a time, no branch per
// delimiter found. Writes up to 32 bytes past the record: the claim has room for it.
__attribute__((target("ssse3"))) char* replaceByteShuffled(std::string_view line, char delimiter,
                                                           char* d) {
    const char* p = line.data();
    const char* const end = p + line.size();
    const __m128i needle = _mm_set1_epi8(delimiter);
    for (; end - p >= 16; p += 16)
        d = expandBlock(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), needle, 16, d);
    const unsigned left = unsigned(end - p);
    if (left == 0) return d;
    __m128i tail;
    if (line.size() >= 16) {
        // The last 16 bytes of the line, moved down so that the unread ones come first.
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        tail = _mm_shuffle_epi8(
            last,
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kShiftDown.data() + (16 - left))));
    } else {
        alignas(16) char bytes[16] = {};
        std::memcpy(bytes, p, left);
        tail = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    }
    return expandBlock(tail, needle, left, d);
}

const bool kCanShuffle = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
#endif

// One-byte delimiter, a byte at a time, where the shuffles are not there.
char* replaceByte(std::string_view line, char delimiter, char* d) {
    for (const char c : line) {
        if (c == delimiter) {
            std::memcpy(d, kSeparator.data(), 3);
            d += 3;
        } else {
            *d++ = c;
        }
    }
    return d;
}

#if defined(__SSE2__)
// Copies [from, to) to d and returns d + (to - from). Copies in whole 16-byte blocks, reading
// past `to` only while that stays before `end` (the end of the line), and may write up to 15
// bytes past the copy: the caller's claim has room for that.
inline char* copySegment(const char* from, const char* to, const char* end, char* d) {
    std::size_t n = std::size_t(to - from);
    char* const out = d + n;
    for (; n >= 16; n -= 16, from += 16, d += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    if (n == 0) return out;
    if (end - from >= 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    else
        std::memcpy(d, from, n);
    return out;
}
#else
inline char* copySegment(const char* from, const char* to, const char*, char* d) {
    std::memcpy(d, from, std::size_t(to - from));
    return d + (to - from);
}
#endif

// A delimiter of two or more bytes: candidates are found 16 at a time by their first two
// bytes, the rest is compared; a candidate inside the previous occurrence is passed over.
char* replaceText(std::string_view line, std::string_view delimiter, char* d) {
    const std::size_t m = delimiter.size();
    const char* const end = line.data() + line.size();
    const char* const last = end - m;   // the last place an occurrence can start
    const char* segment = line.data();  // the first byte not yet copied
    const char* scan = line.data();
    const auto take = [&](const char* at) {
        if (at < segment || (m > 2 && std::memcmp(at + 2, delimiter.data() + 2, m - 2) != 0))
            return;
        d = copySegment(segment, at, end, d);
        std::memcpy(d, kSeparator.data(), 3);
        d += 3;
        segment = at + m;
    };
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(delimiter[0]);
    const __m128i second = _mm_set1_epi8(delimiter[1]);
    // Candidates among the 16 places from `at`; both loads stay inside the line as long as
    // at + 15 <= last, since last + 2 <= end.
    const auto candidates = [&](const char* at) {
        return unsigned(_mm_movemask_epi8(_mm_and_si128(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), first),
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), second))));
    };
    for (; last - scan >= 16; scan += 16)
        for (unsigned mask = candidates(scan); mask; mask &= mask - 1)
            take(scan + __builtin_ctz(mask));
    if (scan <= last && last - line.data() >= 15) {
        // The last places in one block that ends at `last`, without those already looked at.
        const char* const at = last - 15;
        for (unsigned mask = candidates(at) & ~((1u << (scan - at)) - 1); mask; mask &= mask - 1)
            take(at + __builtin_ctz(mask));
        scan = last + 1;
    }
#endif
    for (; scan <= last; ++scan)
        if (scan[0] == delimiter[0] && scan[1] == delimiter[1]) take(scan);
    return copySegment(segment, end, end, d);
}

}  // namespace

std::string delimiterFromText(std::string_view text) {
    if (text == "Tab") return "\t";
    return std::string(text);
}

[[gnu::always_inline]] inline char* DelimiterToComma::writeFields(std::string_view text,
                                                                  char* d) const {
    // Without a quote both dialects write the same bytes.
    if (dialect_ == core::CommaDialect::Standard && !text.empty() &&
        std::memchr(text.data(), '"', text.size()))
        return core::writeStandardFieldsInner(d, text, delimiter_);
    if (delimiter_.size() == 1) {
#if QUILLEX_HAVE_SHUFFLE
        return kCanShuffle ? replaceByteShuffled(text, delimiter_[0], d)
                           : replaceByte(text, delimiter_[0], d);
#else
        return replaceByte(text, delimiter_[0], d);
#endif
    }
    if (delimiter_.empty() || delimiter_.size() > text.size()) {
        if (!text.empty()) std::memcpy(d, text.data(), text.size());
        return d + text.size();
    }
    return replaceText(text, delimiter_, d);
}

[[gnu::always_inline]] inline void DelimiterToComma::writeRecord(std::string_view line,
                                                                 core::OutBuffer& out) const {
    // Worst case: every byte a one-byte delimiter; plus the quotes and room for block stores.
    char* d = out.claim(3 * line.size() + 2 + kBlockRoom);
    *d++ = '"';
    d = writeFields(line, d);
    *d++ = '"';
    out.commit(d);
}

void DelimiterToComma::operator()(std::string_view line, core::OutBuffer& out) const {
    writeRecord(line, out);
}

void DelimiterToComma::countQuotes(std::string_view line, core::AppendWriter& destination) const {
    if (dialect_ == core::CommaDialect::Classic && std::memchr(line.data(), '"', line.size()))
        [[unlikely]]
        destination.countQuotedValues(core::valuesHoldingQuote(line, delimiter_));
}

void DelimiterToComma::operator()(std::string_view line, core::AppendWriter& destination) const {
    countQuotes(line, destination);
    if (line.size() > core::kLinePiece) [[unlikely]]
        return writeInPieces(line, destination);
    writeRecord(line, destination.buffer());
}

void DelimiterToComma::writeInPieces(std::string_view line, core::AppendWriter& destination) const {
    // A long line's record goes out in pieces: memory is bounded by the line, not its record.
    core::writeQuotedInPieces(
        line, delimiter_, destination, kBlockRoom,
        [this](std::string_view piece, char* d) { return writeFields(piece, d); });
}

std::unique_ptr<core::RecordRun> makeDelimiterToCommaRun(core::LineReader& source,
                                                         core::AppendWriter& destination,
                                                         const std::string& delimiter,
                                                         core::CommaDialect dialect) {
    DelimiterToComma convert(delimiter, dialect);
    if (DelimitedLines::takes(delimiter))
        return std::make_unique<core::BlockLineRun<DelimiterToComma, DelimitedLines>>(
            source, destination, std::move(convert),
            DelimitedLines(delimiter, dialect == core::CommaDialect::Standard,
                           DelimitedLines::Rule::WholeLine));
    return std::make_unique<core::LineByLineRun<DelimiterToComma>>(source, destination,
                                                                   std::move(convert));
}

}  // namespace quillex::convert
