// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/CommaToHtml.h"

#include "core/BlockLineRun.h"
#include "core/CommaLines.h"
#include "core/ScanChoice.h"

namespace quillex::convert {
namespace {

// The row commaRowToHtml writes, for the block pass. Each field is followed by the close and
// the next field's opening, "</TD><TD>", in one store; the row's close steps back over the
// last opening (or over the first one, in a row with no fields).
struct HtmlRow {
    template <class Masks>
    struct With {
        // The stores every field and line make, kept in registers: read from memory, each
        // would be loaded again at every store.
        __m128i join = load("</TD><TD>\0\0\0\0\0\0");
        __m128i closeThenOpen = load("\r\n</TR>\r\n<TR>\r\n\t");

        static QUILLEX_INLINE __m128i load(const char* bytes) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            asm("" : "+x"(v));  // not a constant to the compiler, which would fold it back
            return v;
        }
        static QUILLEX_INLINE void store(char* d, __m128i v) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        }

        static QUILLEX_INLINE char* begin(char* d) {
            std::memcpy(d, "<TR>\r\n\t<TD>\0\0\0\0", 16);
            return d + 11;
        }
        QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size) const {
            d = Masks::copyRun(d, text, size);
            store(d, join);
            return d + 9;
        }
        static QUILLEX_INLINE char* end(char* d) {
            std::memcpy(d - 4, "\r\n</TR>\r\n\0\0\0\0\0\0", 16);
            return d + 5;
        }
        // The close and the next row's opening: one store and the opening's "<TD>".
        QUILLEX_INLINE char* endThenBegin(char* d) const {
            store(d - 4, closeThenOpen);
            std::memcpy(d + 12, "<TD>", 4);
            return d + 5;
        }
        static QUILLEX_INLINE char* opened(char* d) { return d + 11; }
    };
};

class HtmlLines {
  public:
    // The most a byte of source gives: a line of one comma and its line end, in the standard
    // dialect, is 34 bytes.
    static constexpr std::size_t kRoomPerByte = 17;
    static constexpr std::size_t kRoom = 64;
    using Kernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t,
                                       std::uint32_t*);

    explicit HtmlLines(core::CommaDialect dialect);
    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel_(p, n, d, most, ends);
    }

  private:
    Kernel kernel_;
};

template <bool Standard>
core::BlockPass htmlPlain(const char* p, std::size_t n, char* d, std::size_t most,
                          std::uint32_t* ends) {
    const HtmlRow::With<core::Sse2Masks> row;
    return core::commaLines<core::Sse2Masks, Standard>(p, n, d, most, ends, row);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard>
QUILLEX_AVX2 core::BlockPass htmlAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                      std::uint32_t* ends) {
    const HtmlRow::With<core::Avx2Masks> row;
    return core::commaLines<core::Avx2Masks, Standard>(p, n, d, most, ends, row);
}
#endif

template <bool Standard>
HtmlLines::Kernel chooseHtml() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &htmlAvx2<Standard>;
#endif
    return &htmlPlain<Standard>;
}

HtmlLines::HtmlLines(core::CommaDialect dialect)
    : kernel_(dialect == core::CommaDialect::Standard ? chooseHtml<true>() : chooseHtml<false>()) {}

class CommaToHtmlRun final : public core::RecordRun {
  public:
    CommaToHtmlRun(core::LineReader& source, core::AppendWriter& destination,
                   core::CommaDialect dialect, bool escape)
        : source_(source),
          destination_(destination),
          splitter_(dialect),
          escape_(escape),
          lines_(dialect) {}

    bool step() override { return stepOnce(); }
    void beginsMidSource() override { splitter_.continuesSource(); }
    const core::RecordStart* lastRecordStart() const override { return starts_.last(); }
    std::uint64_t steps(std::uint64_t max) override {
        return core::stepsWithBlockPasses(
            max,
            [this](std::uint64_t want) -> std::size_t {
                // The first record goes through the splitter, which drops a byte order mark;
                // the block pass copies text as it is, so escaped rows take the splitter too.
                if (escape_ || splitter_.atSourceStart()) return 0;
                return core::takeBlockPass(source_, destination_, lines_, want);
            },
            [this] { return stepOnce(); });
    }

  private:
    bool stepOnce() {
        // Records the block pass takes end at their line ends; this one may not.
        std::string_view line;
        if (!starts_.begin([&] { return source_.next(line); })) return false;
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        splitter_.beginInPlace(line);
        core::OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        // A long row goes out in pieces: memory is bounded by the record read, not the row.
        const auto afterPiece = [this] { destination_.writeLongRecordPart(); };
        const auto result = escape_ ? commaRowToHtml<true>(source_, splitter_, out, afterPiece)
                                    : commaRowToHtml(source_, splitter_, out, afterPiece);
        if (result == core::CommaSplitter::Result::UnclosedAtEnd &&
            (source_.error().failed() || source_.interrupted())) {
            // A record cut short by a read failure or a stop is not written (pieces of it
            // already in the file are taken back when the writer closes).
            out.truncate(start);
            return false;
        }
        starts_.endedOpen(result == core::CommaSplitter::Result::UnclosedAtEnd);
        destination_.endRecord();
        return true;
    }

    core::LineReader& source_;
    core::AppendWriter& destination_;
    core::CommaSplitter splitter_;  // kept for the run: its join buffers are reused
    bool escape_;
    HtmlLines lines_;
    core::RecordStarts starts_{source_, destination_};
};

}  // namespace

std::unique_ptr<core::RecordRun> makeCommaToHtmlRun(core::LineReader& source,
                                                    core::AppendWriter& destination,
                                                    core::CommaDialect dialect, bool escape) {
    return std::make_unique<CommaToHtmlRun>(source, destination, dialect, escape);
}

}  // namespace quillex::convert
