// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/delimited/CommaToList.h"

#include <string>

#include "core/BlockLineRun.h"
#include "core/CommaLines.h"
#include "core/ScanChoice.h"

namespace quillex::convert {
namespace {

// The source as a listing's splitter sees it. A record's first line is split without its outer
// spaces; in the standard dialect the trailing ones belong to a quoted field that runs on past
// the line, so they come back before the line end that joins the next line to it.
class ListingLines {
  public:
    ListingLines(core::LineReader& source, core::CommaDialect dialect)
        : source_(source), standard_(dialect == core::CommaDialect::Standard) {}

    // The first line of the next record, trimmed; false at the end of the source.
    bool first(std::string_view& line) {
        tail_ = {};
        if (!source_.next(line)) return false;
        const std::string_view trimmed = core::trimSpaces(line);
        if (standard_ && !trimmed.empty()) {
            const std::size_t end = std::size_t(trimmed.data() - line.data()) + trimmed.size();
            tail_ = line.substr(end);
        }
        line = trimmed;
        return true;
    }
    bool next(std::string_view& line) {
        tail_ = {};
        return source_.next(line);
    }
    std::string_view lineEnd() {
        if (tail_.empty()) return source_.lineEnd();
        joint_.assign(tail_).append(source_.lineEnd());
        return joint_;
    }

  private:
    core::LineReader& source_;
    const bool standard_;
    std::string_view tail_;  // the spaces trimmed off the end of the record's first line
    std::string joint_;      // those spaces and the line end
};

// The listing of a record, for the block pass. It turns down what the pass cannot see whole: a
// line with spaces around it (they are trimmed before the split) and a record that lists no
// field (it writes nothing, not even its empty line). Counted, for the runs that step a field at
// a time, it also turns down a record whose fields would take more steps than are left.
template <class Masks, bool Compress, bool Counted>
struct ListRow {
    mutable std::uint64_t left = 0;    // Counted: the fields the pass may still take
    mutable std::uint64_t fields = 0;  // Counted: those of the record being walked

    QUILLEX_INLINE char* begin(char* d) const {
        if constexpr (Counted) fields = 0;
        return d;
    }
    QUILLEX_INLINE char* field(char* d, const char* text, std::size_t size) const {
        if constexpr (Counted) ++fields;  // a field left out is a step all the same
        if (Compress && size == 0) return d;
        d = Masks::copyRun(d, text, size);
        std::memcpy(d, "\r\n", 2);
        return d + 2;
    }
    // An empty line lists nothing, so its line end is not read before it.
    QUILLEX_INLINE bool refused(const char* line, const char* lineEnd, const char* rowStart,
                                const char* d) const {
        if (d == rowStart || *line == ' ' || lineEnd[-1] == ' ') return true;
        if constexpr (Counted) {
            if (fields > left) return true;
            left -= fields;
        }
        return false;
    }
    static QUILLEX_INLINE char* end(char* d) {
        std::memcpy(d, "\r\n", 2);
        return d + 2;
    }
};

class ListLines {
  public:
    // The most a byte of source gives: an empty field's line for its comma.
    static constexpr std::size_t kRoomPerByte = 4;
    static constexpr std::size_t kRoom = 64;
    // fields: the most fields the pass may take, then those it took (counted kernels only).
    using Kernel = core::BlockPass (*)(const char*, std::size_t, char*, std::size_t, std::uint32_t*,
                                       std::uint64_t* fields);

    ListLines(core::CommaDialect dialect, bool compress, bool counted);
    core::BlockPass operator()(const char* p, std::size_t n, char* d, std::size_t most,
                               std::uint32_t* ends) const {
        return kernel_(p, n, d, most, ends, &fields_);
    }
    // For a counted pass: the fields the next may take; after it, those it took.
    void allowFields(std::uint64_t most) { fields_ = most; }
    std::uint64_t fieldsTaken() const { return fields_; }

  private:
    Kernel kernel_;
    mutable std::uint64_t fields_ = 0;
};

template <class Masks, bool Standard, bool Compress, bool Counted>
QUILLEX_INLINE core::BlockPass listLines(const char* p, std::size_t n, char* d, std::size_t most,
                                         std::uint32_t* ends, std::uint64_t* fields) {
    ListRow<Masks, Compress, Counted> row;  // a local: its counts stay in registers
    if constexpr (Counted) row.left = *fields;
    const core::BlockPass pass = core::commaLines<Masks, Standard>(p, n, d, most, ends, row);
    if constexpr (Counted) *fields -= row.left;
    return pass;
}

template <bool Standard, bool Compress, bool Counted>
core::BlockPass listPlain(const char* p, std::size_t n, char* d, std::size_t most,
                          std::uint32_t* ends, std::uint64_t* fields) {
    return listLines<core::Sse2Masks, Standard, Compress, Counted>(p, n, d, most, ends, fields);
}

#if QUILLEX_HAVE_AVX2_KERNELS
template <bool Standard, bool Compress, bool Counted>
QUILLEX_AVX2 core::BlockPass listAvx2(const char* p, std::size_t n, char* d, std::size_t most,
                                      std::uint32_t* ends, std::uint64_t* fields) {
    return listLines<core::Avx2Masks, Standard, Compress, Counted>(p, n, d, most, ends, fields);
}
#endif

template <bool Standard, bool Compress, bool Counted>
ListLines::Kernel chooseList() {
#if QUILLEX_HAVE_AVX2_KERNELS
    if (core::scanWithAvx2()) return &listAvx2<Standard, Compress, Counted>;
#endif
    return &listPlain<Standard, Compress, Counted>;
}

template <bool Standard, bool Compress>
ListLines::Kernel chooseList(bool counted) {
    return counted ? chooseList<Standard, Compress, true>()
                   : chooseList<Standard, Compress, false>();
}

template <bool Standard>
ListLines::Kernel chooseList(bool compress, bool counted) {
    return compress ? chooseList<Standard, true>(counted) : chooseList<Standard, false>(counted);
}

ListLines::ListLines(core::CommaDialect dialect, bool compress, bool counted)
    : kernel_(dialect == core::CommaDialect::Standard ? chooseList<true>(compress, counted)
                                                      : chooseList<false>(compress, counted)) {}

class RecordAtATime final : public core::RecordRun {
  public:
    RecordAtATime(core::LineReader& source, core::AppendWriter& destination, bool compress,
                  core::CommaDialect dialect)
        : source_(source),
          lines_(source, dialect),
          destination_(destination),
          compress_(compress),
          splitter_(dialect),
          block_(dialect, compress, false) {}

    bool step() override { return stepOnce(); }
    void beginsMidSource() override { splitter_.continuesSource(); }
    const core::RecordStart* lastRecordStart() const override { return starts_.last(); }
    std::uint64_t steps(std::uint64_t max) override {
        return core::stepsWithBlockPasses(
            max,
            [this](std::uint64_t want) -> std::size_t {
                // The first record goes through the splitter, which drops a byte order mark.
                if (splitter_.atSourceStart()) return 0;
                return core::takeBlockPass(source_, destination_, block_, want);
            },
            [this] { return stepOnce(); });
    }

  private:
    bool stepOnce() {
        // Records the block pass takes end at their line ends; this one may not.
        std::string_view line;
        if (!starts_.begin([&] { return lines_.first(line); })) return false;
        // Built straight in the writer's buffer: a step never ends inside a record.
        core::OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        splitter_.beginInPlace(line);
        const bool open = commaFieldsToList(lines_, splitter_, compress_, out) ==
                          core::CommaSplitter::Result::UnclosedAtEnd;
        if (open && (source_.error().failed() || source_.interrupted())) {
            // A record cut short by a read failure or a stop is not written: the finished
            // listing does not hold it.
            out.truncate(start);
            return false;
        }
        starts_.endedOpen(open);
        if (out.size() != start) destination_.endRecord();
        return true;
    }

    core::LineReader& source_;
    ListingLines lines_;
    core::AppendWriter& destination_;
    const bool compress_;
    core::CommaSplitter splitter_;
    ListLines block_;
    core::RecordStarts starts_{source_, destination_};
};

// One field per step, as the window counts them (Stop is seen between fields), with the
// fields of a record taken in one scan and listed straight into the writer's buffer. A record
// still being built when the steps run out waits outside the writer until the next call: the
// writer is flushed between slices, and a record cut short by Stop must not appear in the
// destination.
class FieldAtATime final : public core::RecordRun {
  public:
    FieldAtATime(core::LineReader& source, core::AppendWriter& destination, bool compress,
                 core::CommaDialect dialect)
        : source_(source),
          lines_(source, dialect),
          destination_(destination),
          compress_(compress),
          splitter_(dialect),
          block_(dialect, compress, true) {}

    bool step() override { return steps(1) == 1; }
    void beginsMidSource() override { splitter_.continuesSource(); }
    // With the steps before it: a run on many processors counts fields as this run does.
    const core::RecordStart* lastRecordStart() const override {
        lastStart_ = *starts_.last();
        lastStart_.steps = stepsBeforeLast_;
        return &lastStart_;
    }

    std::uint64_t steps(std::uint64_t max) override {
        const std::uint64_t done = fieldSteps(max);
        stepsTaken_ += done;
        return done;
    }

  private:
    std::uint64_t fieldSteps(std::uint64_t max) {
        core::OutBuffer& out = destination_.buffer();
        std::uint64_t done = 0;
        if (inRecord_) {
            recordStart_ = out.size();
            out.append(held_.view());
            held_.clear();
        }
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        while (done < max) {
            if (!inRecord_ && !splitter_.atSourceStart()) {
                // Whole records whose fields fit in the steps left, in one pass.
                block_.allowFields(max - done);
                if (core::takeBlockPass(source_, destination_, block_, max - done)) {
                    done += block_.fieldsTaken();
                    continue;
                }
            }
            std::size_t listed = 0;  // fields taken from this record in this pass
            if (!inRecord_) {
                std::string_view line;
                if (!starts_.begin([&] { return lines_.first(line); })) return done;
                stepsBeforeLast_ = stepsTaken_ + done;
                recordStart_ = out.size();
                splitter_.beginInPlace(line);
                inRecord_ = true;
            }
            const core::CommaSplitter::Result result =
                splitter_.forEachFieldWhile(lines_, [&](const core::CommaField& field) {
                    listField(field, compress_, out);
                    ++listed;
                    return ++done < max;
                });
            if (result == core::CommaSplitter::Result::UnclosedAtEnd && source_.error().failed()) {
                out.truncate(recordStart_);  // a record cut short by a read failure is not written
                inRecord_ = false;
                return done - 1;  // the step that met the failure converted nothing
            }
            if (result == core::CommaSplitter::Result::EndOfRecord && listed == 0)
                ++done;  // a record without any field is a step of its own
            if (!splitter_.done()) break;
            starts_.endedOpen(result == core::CommaSplitter::Result::UnclosedAtEnd);
            inRecord_ = false;
            if (out.size() != recordStart_) destination_.endRecord();
        }
        if (inRecord_) {
            held_.append(out.view().substr(recordStart_));
            out.truncate(recordStart_);
        }
        return done;
    }

    core::LineReader& source_;
    ListingLines lines_;  // the record being split takes its lines here
    core::AppendWriter& destination_;
    const bool compress_;
    core::CommaSplitter splitter_;
    ListLines block_;
    core::OutBuffer held_;  // the listing of the record being built, between calls
    std::size_t recordStart_ = 0;
    bool inRecord_ = false;
    core::RecordStarts starts_{source_, destination_};
    std::uint64_t stepsTaken_ = 0;       // by the calls before this one
    std::uint64_t stepsBeforeLast_ = 0;  // before the last record begun
    mutable core::RecordStart lastStart_;
};

}  // namespace

std::unique_ptr<core::RecordRun> makeCommaToListRun(core::LineReader& source,
                                                    core::AppendWriter& destination, bool compress,
                                                    ListStep step, core::CommaDialect dialect) {
    if (step == ListStep::Field)
        return std::make_unique<FieldAtATime>(source, destination, compress, dialect);
    return std::make_unique<RecordAtATime>(source, destination, compress, dialect);
}

}  // namespace quillex::convert
