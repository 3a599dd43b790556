// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/PassThroughLine.h"

#include <string_view>

#include "core/CommaLines.h"
#include "core/ScanChoice.h"
#include "reformat/FieldWrites.h"
#include "reformat/NumberText.h"

namespace quillex::reformat {
namespace {

// What the row keeps while the kernel walks the record.
struct WalkState {
    std::size_t rows;
    std::size_t capacity;
    std::size_t field = 0;
    std::size_t quotedFields = 0;
    std::uint64_t quotedValues = 0;
};

// Clean: no value holds a quote (every quote of the line opens or closes a quoted field), so
// none is looked for; the caller checks that afterwards.
template <class Masks, bool Standard, bool Clean>
struct PassThroughRow {
    WalkState* state;

    static QUILLEX_INLINE char* begin(char* d) { return d; }
    static QUILLEX_INLINE char* end(char* d) { return d; }
    QUILLEX_INLINE bool refused() const { return state->field > state->capacity; }

    QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size, bool quoted) const {
        WalkState& s = *state;
        s.quotedFields += quoted;
        if (s.field++ >= s.rows) return d;  // no row takes it
        const std::string_view value(text, size);
        if constexpr (!Clean && !Standard) s.quotedValues += holdsQuotePadded(value);
        if (quoted || isBareNumberPadded(value)) {
            // As it stands in the line, with its quotes when it had them.
            const std::size_t q = quoted;
            d = Masks::copyRun(d, text - q, size + 2 * q);
        } else if (Standard && !Clean && holdsQuotePadded(value)) {
            d = core::writeQuotedValue(d, value, core::CommaDialect::Standard);
        } else {
            *d++ = '"';
            d = Masks::copyRun(d, text, size);
            *d++ = '"';
        }
        *d++ = ',';
        return d;
    }
};

// The quotes among the first n bytes at p.
template <class Masks>
QUILLEX_INLINE std::size_t quotesIn(const char* p, std::size_t n) {
    std::size_t quotes = 0;
    for (std::size_t at = 0; at < n; at += 64) {
        std::uint64_t bits = Masks::template of<true>(p + at, '"').quotes;
        if (n - at < 64) bits &= (std::uint64_t{1} << (n - at)) - 1;
        quotes += std::size_t(__builtin_popcountll(bits));
    }
    return quotes;
}

template <class Masks, bool Standard, bool Clean>
QUILLEX_INLINE char* walkWith(const char* p, std::size_t n, char* d, WalkState& state) {
    const PassThroughRow<Masks, Standard, Clean> row{&state};
    const core::BlockPass pass = core::commaLines<Masks, Standard>(p, n, d, 1, nullptr, row);
    // Taken only when the walk reached the line's end: every byte but the one after it.
    return pass.records == 1 && pass.taken == n - 1 ? pass.out : nullptr;
}

template <class Masks, bool Standard>
QUILLEX_INLINE bool walk(const char* p, std::size_t n, char* d, std::size_t rows,
                         std::size_t capacity, PassThroughLine::Written& written) {
    WalkState state{rows, capacity};
    char* end = walkWith<Masks, Standard, true>(p, n, d, state);
    if (!end) return false;
    // Most records' quotes all open or close quoted fields (line ends are no quotes); the
    // others are walked again, their values looked at for quotes.
    if (quotesIn<Masks>(p, n - 1) != 2 * state.quotedFields) {
        state = {rows, capacity};
        end = walkWith<Masks, Standard, false>(p, n, d, state);
        if (!end) return false;
    }
    written.end = end;
    written.fields = state.field;
    written.quotedValues = state.quotedValues;
    return true;
}

template <bool Standard>
bool walkPlain(const char* p, std::size_t n, char* d, std::size_t rows, std::size_t capacity,
               PassThroughLine::Written& written) {
    return walk<core::Sse2Masks, Standard>(p, n, d, rows, capacity, written);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 bool walkAvx2(const char* p, std::size_t n, char* d, std::size_t rows,
                           std::size_t capacity, PassThroughLine::Written& written) {
    return walk<core::Avx2Masks, Standard>(p, n, d, rows, capacity, written);
}
#endif

template <bool Standard>
PassThroughLine::Kernel chooseWalk() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &walkAvx2<Standard>;
#endif
    return &walkPlain<Standard>;
}

}  // namespace

PassThroughLine::PassThroughLine(core::CommaDialect dialect, std::size_t rows, std::size_t capacity)
    : kernel_(dialect == core::CommaDialect::Standard ? chooseWalk<true>() : chooseWalk<false>()),
      rows_(rows),
      capacity_(capacity) {}

}  // namespace quillex::reformat
