#include "convert/delimited/TabToComma.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/BlockLineRun.h"
#include "core/ByteMasks.h"
#include "core/LinePieces.h"
#include "core/ScanChoice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::convert {

namespace {

// Writes the bytes [p, end) at d with every tab turned into "," and returns the new end; d needs
// room for 3 bytes per input byte plus 16 (whole-block stores). This is the method's whole hot
// path, done 16 bytes at a time.
char* convertSpan(const char* p, const char* const end, char* d) {
#if defined(__SSE2__)
    // Per block, the tabs come from one mask: the segment copies do not wait on each other.
    const __m128i tab = _mm_set1_epi8('\t');
    const auto copy16 = [](char* to, const char* from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    };
    for (; p < end; p += 16) {
        const std::size_t left = std::size_t(end - p);
        const unsigned count = left < 16 ? unsigned(left) : 16;
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), tab)));
        if (count < 16) mask &= (1u << count) - 1;  // the bytes past the span are not its data
        unsigned from = 0;
        while (mask) {
            const unsigned at = unsigned(__builtin_ctz(mask));
            copy16(d, p + from);
            d += at - from;
            std::memcpy(d, "\",\"", 3);
            d += 3;
            from = at + 1;
            mask &= mask - 1;
        }
        copy16(d, p + from);
        d += count - from;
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
    return d;
}

constexpr std::size_t kPiece = core::kLinePiece;

// Equivalent to taking fields off the front until nothing is left: a trailing tab adds no
// field, so drop one and quote the rest with every tab turned into "," (a lone tab is one
// empty field). piece is called after each kPiece bytes of a long line.
template <class AfterPiece>
void convertLine(std::string_view line, core::OutBuffer& out, AfterPiece afterPiece) {
    if (line.empty()) return;
    if (line.back() == '\t') line.remove_suffix(1);
    const char* p = line.data();
    const char* const end = p + line.size();
    // Worst case: every byte a tab; plus the quotes and room for one whole-block store.
    char* d = out.claim(3 * std::min(line.size(), kPiece) + 2 + 16);
    *d++ = '"';
    while (std::size_t(end - p) > kPiece) {
        d = convertSpan(p, p + kPiece, d);
        p += kPiece;
        out.commit(d);
        afterPiece();
        d = out.claim(3 * std::min(std::size_t(end - p), kPiece) + 1 + 16);
    }
    d = convertSpan(p, end, d);
    *d++ = '"';
    out.commit(d);
}

// The fields the standard dialect quotes its own way, for a line that holds a quote (without
// the tab that ends it); nothing when both dialects write the same bytes.
std::optional<std::string_view> standardFields(std::string_view line) {
    if (line.empty() || !std::memchr(line.data(), '"', line.size())) return std::nullopt;
    if (line.back() == '\t') line.remove_suffix(1);
    return line;
}

// Many lines in one pass (see core::BlockLineRun): tabs and line ends are events over the whole
// block, the bytes between them copied in 16-byte blocks. Each line is converted as convertLine
// does: a quote, then the line with tabs as "," and the tab that ends it dropped (the "," it
// gave taken back), then a quote; an empty line gives an empty record. The standard dialect
// leaves a line holding a quote to the line converter.
template <class Masks, bool Standard>
QUILLEX_INLINE core::BlockPass tabLines(const char* const p, const std::size_t n, char* d,
                                        const std::size_t most, std::uint32_t* const ends) {
    const char* const end = p + n;
    char* const start = d;
    core::BlockPass pass{0, 0, d};
    const char* line = p;  // the line being converted
    const char* from = p;  // its first byte not yet copied
    *d++ = '"';
    for (const char* base = p; base < end; base += 64) {
        const core::ByteMasks m = Masks::template of<Standard>(base, '\t');
        std::uint64_t events = m.ends | m.mark | m.quotes;
        if (const std::size_t left = std::size_t(end - base); left < 64)
            events &= (std::uint64_t{1} << left) - 1;
        if (from > base) events &= ~std::uint64_t{0} << (from - base);  // the LF of a CR LF
        while (events) {
            const std::size_t i = std::size_t(__builtin_ctzll(events));
            events &= events - 1;
            const char* const at = base + i;
            const std::size_t length = std::size_t(at - from);
            std::size_t k = 0;
            do {
                Masks::copy16(d + k, from + k);
                k += 16;
            } while (k < length);
            d += length;
            if ((m.mark >> i) & 1) {
                std::memcpy(d, "\",\"", 3);
                d += 3;
                from = at + 1;
                continue;
            }
            if (Standard && ((m.quotes >> i) & 1)) return pass;
            if (end - at < 2) return pass;  // the byte after a CR is not read yet
            const bool crlf = *at == '\r' && at[1] == '\n';
            if (at == line) {
                d = pass.out;
            } else {
                if (at[-1] == '\t') d -= 3;
                *d++ = '"';
            }
            d[0] = '\r';
            d[1] = '\n';
            d += 2;
            from = line = at + 1 + crlf;
            if (crlf && i + 1 < 64) events &= ~(std::uint64_t{1} << (i + 1));
            pass.taken = std::size_t(line - p);
            pass.out = d;
            if (ends) ends[pass.records] = std::uint32_t(d - start);
            if (++pass.records == most) return pass;
            *d++ = '"';
        }
    }
    return pass;
}

using TabLinesKernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t,
                                           std::uint32_t*);

template <bool Standard>
core::BlockPass tabLinesPlain(const char* p, std::size_t n, char* d, std::size_t most,
                              std::uint32_t* ends) {
    return tabLines<core::Sse2Masks, Standard>(p, n, d, most, ends);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 core::BlockPass tabLinesAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                          std::uint32_t* ends) {
    return tabLines<core::Avx2Masks, Standard>(p, n, d, most, ends);
}
#endif

template <bool Standard>
TabLinesKernel chooseTabLines() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &tabLinesAvx2<Standard>;
#endif
    return &tabLinesPlain<Standard>;
}

struct TabBlock {
    static constexpr std::size_t kRoomPerByte = 4;  // an empty line: 2 bytes; "\t" CR: 4
    static constexpr std::size_t kRoom = 64;
    TabLinesKernel kernel;
    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel(p, n, d, most, ends);
    }
};

template <class Convert>
std::unique_ptr<core::RecordRun> makeBlockRun(core::LineReader& source,
                                              core::AppendWriter& destination, Convert convert,
                                              TabLinesKernel kernel) {
    return std::make_unique<core::BlockLineRun<Convert, TabBlock>>(
        source, destination, std::move(convert), TabBlock{kernel});
}

}  // namespace

void tabLineToComma(std::string_view line, core::OutBuffer& out) {
    convertLine(line, out, [] {});
}

void tabLineToStandardComma(std::string_view line, core::OutBuffer& out) {
    if (const auto fields = standardFields(line))
        return core::writeStandardFields(*fields, "\t", out);
    tabLineToComma(line, out);
}

std::unique_ptr<core::RecordRun> makeTabToCommaRun(core::LineReader& source,
                                                   core::AppendWriter& destination,
                                                   core::CommaDialect dialect) {
    // A long line's record goes out in pieces: memory is bounded by the line, not by its
    // record, up to three times as long.
    const auto classic = [](std::string_view line, core::AppendWriter& destination) {
        convertLine(line, destination.buffer(),
                    [&destination] { destination.writeLongRecordPart(); });
    };
    if (dialect == core::CommaDialect::Standard) {
        auto convert = [classic](std::string_view line, core::AppendWriter& destination) {
            if (const auto fields = standardFields(line))
                return core::writeStandardFields(*fields, "\t", destination);
            classic(line, destination);
        };
        return makeBlockRun(source, destination, convert, chooseTabLines<true>());
    }
    return makeBlockRun(source, destination, classic, chooseTabLines<false>());
}

}  // namespace quillex::convert
