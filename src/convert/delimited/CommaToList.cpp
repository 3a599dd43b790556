#include "convert/delimited/CommaToList.h"

#include <string>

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

class RecordAtATime final : public core::InlineStepRun<RecordAtATime> {
  public:
    RecordAtATime(core::LineReader& source, core::AppendWriter& destination, bool compress,
                  core::CommaDialect dialect)
        : source_(source),
          lines_(source, dialect),
          destination_(destination),
          compress_(compress),
          splitter_(dialect) {}

  private:
    friend class core::InlineStepRun<RecordAtATime>;
    bool stepOnce() {
        std::string_view line;
        if (!lines_.first(line)) return false;
        // Built straight in the writer's buffer: a step never ends inside a record.
        core::OutBuffer& out = destination_.buffer();
        const std::size_t start = out.size();
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        splitter_.beginInPlace(line);
        if (commaFieldsToList(lines_, splitter_, compress_, out) ==
                core::CommaSplitter::Result::UnclosedAtEnd &&
            source_.error().failed()) {
            out.truncate(start);  // a record cut short by a read failure is not written
            return false;
        }
        if (out.size() != start) destination_.endRecord();
        return true;
    }

    core::LineReader& source_;
    ListingLines lines_;
    core::AppendWriter& destination_;
    const bool compress_;
    core::CommaSplitter splitter_;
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
          splitter_(dialect) {}

    bool step() override { return steps(1) == 1; }

    std::uint64_t steps(std::uint64_t max) override {
        core::OutBuffer& out = destination_.buffer();
        std::uint64_t done = 0;
        if (inRecord_) {
            recordStart_ = out.size();
            out.append(held_.view());
            held_.clear();
        }
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        while (done < max) {
            std::size_t listed = 0;  // fields taken from this record in this pass
            if (!inRecord_) {
                std::string_view line;
                if (!lines_.first(line)) return done;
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
            inRecord_ = false;
            if (out.size() != recordStart_) destination_.endRecord();
        }
        if (inRecord_) {
            held_.append(out.view().substr(recordStart_));
            out.truncate(recordStart_);
        }
        return done;
    }

  private:
    core::LineReader& source_;
    ListingLines lines_;  // the record being split takes its lines here
    core::AppendWriter& destination_;
    const bool compress_;
    core::CommaSplitter splitter_;
    core::OutBuffer held_;  // the listing of the record being built, between calls
    std::size_t recordStart_ = 0;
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
