#include "convert/delimited/CommaToList.h"

namespace quillex::convert {
namespace {

class RecordAtATime final : public core::InlineStepRun<RecordAtATime> {
  public:
    RecordAtATime(core::LineReader& source, core::AppendWriter& destination, bool compress,
                  core::CommaDialect dialect)
        : source_(source), destination_(destination), compress_(compress), splitter_(dialect) {}

  private:
    friend class core::InlineStepRun<RecordAtATime>;
    bool stepOnce() {
        std::string_view line;
        if (!source_.next(line)) return false;
        // Built straight in the writer's buffer: a step never ends inside a record.
        core::OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        splitter_.beginInPlace(core::trimSpaces(line));
        if (commaFieldsToList(source_, splitter_, compress_, out) ==
                core::CommaSplitter::Result::UnclosedAtEnd &&
            source_.error().failed()) {
            out.truncate(start);  // a record cut short by a read failure is not written
            return false;
        }
        if (out.size() != start) destination_.endRecord();
        return true;
    }

    core::LineReader& source_;
    core::AppendWriter& destination_;
    const bool compress_;
    core::CommaSplitter splitter_;
};

class FieldAtATime final : public core::RecordRun {
  public:
    FieldAtATime(core::LineReader& source, core::AppendWriter& destination, bool compress,
                 core::CommaDialect dialect)
        : source_(source), destination_(destination), compress_(compress), splitter_(dialect) {}

    bool step() override {
        if (!inRecord_ && !startRecord()) return false;
        core::CommaField field;
        const core::CommaSplitter::Result result = splitter_.next(field, source_);
        if (result == core::CommaSplitter::Result::UnclosedAtEnd && source_.error().failed()) {
            inRecord_ = false;  // a record cut short by a read failure is not written
            return false;
        }
        if (result != core::CommaSplitter::Result::EndOfRecord)
            listField(field, compress_, listing_);
        if (splitter_.done()) {
            inRecord_ = false;
            // The record reaches the writer only when complete: the writer is flushed between
            // steps, and a record cut short by Stop must not appear in the destination.
            if (!listing_.empty()) {
                destination_.write(listing_.view());
                destination_.endRecord();
            }
        }
        return true;
    }

  private:
    // Out of line: a step is one field, and the reader's inlined line search would make every
    // step save more registers.
    __attribute__((noinline)) bool startRecord() {
        std::string_view line;
        if (!source_.next(line)) return false;
        splitter_.begin(core::trimSpaces(line));
        listing_.clear();
        inRecord_ = true;
        return true;
    }

    core::LineReader& source_;
    core::AppendWriter& destination_;
    const bool compress_;
    core::CommaSplitter splitter_;
    core::OutBuffer listing_;
    bool inRecord_ = false;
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
