// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/fixed/CommaToFixed.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/fixed/FixedFields.h"
#include "core/BlockLineRun.h"
#include "core/CommaLines.h"
#include "core/Error.h"
#include "core/ScanChoice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillex::convert {
namespace {

// The field cut or filled to exactly row.width characters.
inline char* putFitted(char* d, std::string_view field, const LayoutRow& row, const char* safeEnd) {
#if defined(__SSE2__)
    // A width of 16 or less, the usual one, in two stores and no branch on the value: the
    // value is readable 16 bytes on (kReadablePast), and stores past the width land in room the
    // next field overwrites or in the slack the record claimed.
    static_assert(core::CommaSplitter::kReadablePast >= 16 && kSlack >= 16);
    if (row.width <= 16) {
        const std::size_t n = field.size() < row.width ? field.size() : row.width;
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
        if (row.align == Align::Left) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), value);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n), _mm_set1_epi8(' '));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                             _mm_set1_epi8(row.align == Align::Zero ? '0' : ' '));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + (row.width - n)), value);
        }
        return d + row.width;
    }
#endif
    if (field.size() >= row.width) return putBytes(d, field.substr(0, row.width), safeEnd);
    return putAligned(d, field, row.width - field.size(), row.align, safeEnd);
}

// A row of at most 16 wide, for the block pass: its width and the 16 bytes that fill it out.
struct NarrowRow {
    std::uint32_t width;
    bool left;
    char fill[16];
};

// putFitted for such a row, without the branch on the width: text is readable 16 bytes on, and
// d 16 bytes past the width.
QUILLEX_INLINE char* putNarrow(char* d, const char* text, std::size_t size, const NarrowRow& row) {
    const std::size_t n = size < row.width ? size : row.width;
    if (row.left) {
        std::memcpy(d, text, 16);
        std::memcpy(d + n, row.fill, 16);
    } else {
        std::memcpy(d, row.fill, 16);
        std::memcpy(d + (row.width - n), text, 16);
    }
    return d + row.width;
}

// putFitted with the width in characters.
char* putFittedCharacters(char* d, std::string_view field, const LayoutRow& row,
                          const char* safeEnd) {
    const std::string_view kept = field.substr(0, core::characterBytes(field, row.width));
    const std::size_t chars = core::characterCount(kept);
    return putAligned(d, kept, row.width - chars, row.align, safeEnd);
}

// The fields of a record fitted to the layout's rows, for the block pass; a record with more
// fields than rows is turned down, for the one-at-a-time way to end the run on it.
struct FixedRow {
    const NarrowRow* rows;
    const NarrowRow* rowsEnd;
    mutable const NarrowRow* next = nullptr;
    mutable bool over = false;

    QUILLEX_INLINE char* begin(char* d) const {
        next = rows;
        over = false;
        return d;
    }
    QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size) const {
        if (next == rowsEnd) {
            over = true;
            return d;
        }
        return putNarrow(d, text, size, *next++);
    }
    QUILLEX_INLINE bool refused(const char*, const char*, const char*, const char*) const {
        return over;
    }
    QUILLEX_INLINE char* end(char* d) const {
        std::memcpy(d, "\r\n", 2);
        return d + 2;
    }
};

using FixedKernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t,
                                        std::uint32_t*, const FixedRow&);

template <bool Standard>
core::BlockPass fixedPlain(const char* p, std::size_t n, char* d, std::size_t most,
                           std::uint32_t* ends, const FixedRow& row) {
    // A copy of its own: the row's count of fields stays in a register, not in memory that
    // the stores through d might change.
    const FixedRow local{row.rows, row.rowsEnd};
    return core::commaLines<core::Sse2Masks, Standard>(p, n, d, most, ends, local);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 core::BlockPass fixedAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                       std::uint32_t* ends, const FixedRow& row) {
    const FixedRow local{row.rows, row.rowsEnd};  // as in fixedPlain
    return core::commaLines<core::Avx2Masks, Standard>(p, n, d, most, ends, local);
}
#endif

template <bool Standard>
FixedKernel chooseFixed() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &fixedAvx2<Standard>;
#endif
    return &fixedPlain<Standard>;
}

}  // namespace

class CommaToFixedRun::Lines {
  public:
    // The most a byte of source gives: a field of one byte (its comma or line end) fitted to a
    // width of at most 16, and a line end.
    static constexpr std::size_t kRoomPerByte = 18;
    static constexpr std::size_t kRoom = 64;

    Lines(const Layout& layout, core::CommaDialect dialect)
        : kernel_(dialect == core::CommaDialect::Standard ? chooseFixed<true>()
                                                          : chooseFixed<false>()) {
        for (const LayoutRow& row : layout.rows) {
            NarrowRow& narrow = rows_.emplace_back(
                NarrowRow{std::uint32_t(row.width), row.align == Align::Left, {}});
            std::memset(narrow.fill, row.align == Align::Zero ? '0' : ' ', sizeof narrow.fill);
        }
        row_ = {rows_.data(), rows_.data() + rows_.size()};
    }
    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel_(p, n, d, most, ends, row_);
    }

  private:
    std::vector<NarrowRow> rows_;
    FixedRow row_{};
    FixedKernel kernel_;
};

CommaToFixedRun::~CommaToFixedRun() = default;

std::uint64_t CommaToFixedRun::steps(std::uint64_t max) {
    return core::stepsWithBlockPasses(
        max,
        [this](std::uint64_t want) -> std::size_t {
            // The first record goes through the splitter, which drops a byte order mark.
            if (!lines_ || splitter_.atSourceStart() || fault_ != Fault::None ||
                destination_.error().failed())
                return 0;
            const std::size_t records = core::takeBlockPass(source_, destination_, *lines_, want);
            linesRead_ += records;  // one line each
            if (records) recordLine_ = linesRead_;
            return records;
        },
        [this] { return stepOnce(); });
}

CommaToFixedRun::CommaToFixedRun(core::LineReader& source, core::AppendWriter& destination,
                                 Layout layout, core::CommaDialect dialect, core::ColumnUnit unit)
    : source_(source),
      destination_(destination),
      layout_(std::move(layout)),
      characters_(unit == core::ColumnUnit::Characters),
      splitter_(dialect) {
    for (const LayoutRow& row : layout_.rows) widths_ += row.width;
    if (characters_) widths_ *= 4;  // a character is at most four bytes
    const bool narrow = std::all_of(layout_.rows.begin(), layout_.rows.end(),
                                    [](const LayoutRow& row) { return row.width <= 16; });
    if (narrow && !characters_ && !layout_.rows.empty())
        lines_ = std::make_unique<Lines>(layout_, dialect);
}

bool CommaToFixedRun::stepOnce() {
    if (fault_ != Fault::None || destination_.error().failed()) return false;
    // Lines are counted as the splitter takes them, for the record's line number.
    struct CountingSource {
        core::LineReader& source;
        std::uint64_t& count;
        bool next(std::string_view& line) {
            if (!source.next(line)) return false;
            ++count;
            return true;
        }
        std::string_view lineEnd() const { return source.lineEnd(); }
    } lines{source_, linesRead_};
    // Records the block pass takes end at their line ends; this one may not.
    std::string_view line;
    if (!starts_.begin([&] { return lines.next(line); })) return false;
    recordLine_ = linesRead_;
    core::OutBuffer& out = destination_.buffer();
    const std::size_t recordStart = out.size();
    // No record is wider than the widths together: claim once unless the layout is very wide.
    const bool oneClaim = widths_ <= kOneClaimLimit;
    char* d = oneClaim ? out.claim(widths_ + kSlack) : nullptr;
    static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
    splitter_.beginInPlace(line);
    std::size_t j = 0;
    const std::size_t rows = layout_.rows.size();
    const core::CommaSplitter::Result result =
        splitter_.forEachFieldWhile(lines, [&](const core::CommaField& field) {
            if (j == rows) return false;
            const LayoutRow& row = layout_.rows[j++];
            // Fields lie in the record's text, readable some way past their end.
            const char* safeEnd =
                field.value.data() + field.value.size() + core::CommaSplitter::kReadablePast;
            if (!oneClaim) d = out.claim((characters_ ? 4 : 1) * row.width + kSlack);
            d = characters_ && !core::isAscii(field.value)
                    ? putFittedCharacters(d, field.value, row, safeEnd)
                    : putFitted(d, field.value, row, safeEnd);
            if (!oneClaim) out.commit(d);
            return true;
        });
    if (result == core::CommaSplitter::Result::UnclosedAtEnd) {
        // A read failure is the reader's own error; only a clean end is a fault here.
        if (source_.error().ok()) fault_ = Fault::UnclosedQuote;
        starts_.endedOpen(source_.error().ok() && !source_.interrupted());
        out.truncate(recordStart);
        return false;
    }
    if (result == core::CommaSplitter::Result::Field) {  // more fields than the layout has rows
        fault_ = Fault::IncompatibleFieldCount;
        out.truncate(recordStart);
        return false;
    }
    if (oneClaim) out.commit(d);
    destination_.endRecord();
    return true;
}

std::vector<core::BlockNote> CommaToFixedRun::takeNotes() {
    if (fault_ == Fault::None || faultNoted_) return {};
    faultNoted_ = true;
    // The faulty record is the last one begun: its note goes where its output would start.
    return {core::BlockNote{.output = starts_.last()->output,
                            .line = recordLine_,
                            .text = faultText(),
                            .endsRun = true}};
}

std::string CommaToFixedRun::faultText() const {
    switch (fault_) {
        case Fault::None:
            return {};
        case Fault::IncompatibleFieldCount:
            return "Incompatible field count.";
        case Fault::UnclosedQuote:
            return core::standardText(core::ErrorKind::InputPastEnd);
    }
    return {};
}

}  // namespace quillex::convert
