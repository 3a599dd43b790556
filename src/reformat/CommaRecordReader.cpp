#include "reformat/CommaRecordReader.h"

#include <new>

namespace quillex::reformat {
namespace {

// Hands out the source's lines and keeps a copy of each, so that the sampled record can be
// read again by a run on a source that cannot be reopened (standard input).
struct KeepingSource {
    core::LineReader& source;
    std::vector<std::string>& lines;
    std::vector<std::string>& lineEnds;
    bool next(std::string_view& line) {
        if (!source.next(line)) return false;
        lines.emplace_back(line);
        lineEnds.emplace_back(source.lineEnd());
        return true;
    }
    std::string_view lineEnd() const { return lineEnds.back(); }
};

core::Error sampleRecord(core::LineReader& source, SampledRecord& sample,
                         core::CommaDialect dialect) {
    sample.values.clear();
    sample.lines.clear();
    sample.lineEnds.clear();
    KeepingSource keeping{source, sample.lines, sample.lineEnds};
    std::string_view line;
    if (!keeping.next(line)) {
        if (source.error().failed()) return source.error();
        return core::Error::of(core::ErrorKind::InputPastEnd);
    }
    CommaRecord record(CommaRecord::kNoLimit, dialect);
    const std::string first = sample.lines.front();  // the reader may reuse line's memory
    core::Error error = ReadCommaRecord(first, keeping, record);
    if (error.kind == core::ErrorKind::InputPastEnd && source.error().failed())
        error = source.error();
    if (error.failed()) return error;
    for (std::size_t k = 0; k < record.size(); ++k) sample.values.emplace_back(record.value(k));
    return core::Error::none();
}

}  // namespace

void CommaRecord::keepFields() {
    continued_ = true;
    // Into a fresh string: earlier kept values may be among those copied.
    std::size_t total = 0;
    for (std::size_t k = 0; k < count_;) {
        std::size_t end = count_;
        for (const Field* f = fieldsFrom(k, end); k < end; ++k, ++f) total += f->size;
    }
    std::string kept;
    kept.reserve(total);
    for (std::size_t k = 0; k < count_;) {
        std::size_t end = count_;
        for (const Field* f = fieldsFrom(k, end); k < end; ++k, ++f) kept.append(f->data, f->size);
    }
    kept_.swap(kept);
    table_.rebase(count_, kept_.data());
}

core::Error sampleFirstRecordShape(core::LineReader& source, SampledShape& shape,
                                   core::CommaDialect dialect) {
    shape = {};
    try {
        KeepingSource keeping{source, shape.lines, shape.lineEnds};
        std::string_view line;
        if (!keeping.next(line)) {
            if (source.error().failed()) return source.error();
            return core::Error::of(core::ErrorKind::InputPastEnd);
        }
        // Split where the reader holds the line (its padding follows it), with no copy: the
        // splitter copies it itself before it asks for a continuation line.
        static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
        core::CommaSplitter splitter(dialect);
        splitter.beginInPlace(line);
        // The fields ReadCommaRecord would store, counted instead.
        const auto result = splitter.forEachField(keeping, [&shape](const core::CommaField& f) {
            if (f.value.find('\t') != std::string_view::npos)
                shape.tabbedValues.emplace_back(shape.fieldCount, f.value);
            ++shape.fieldCount;
        });
        if (result == core::CommaSplitter::Result::UnclosedAtEnd)
            return source.error().failed() ? source.error()
                                           : core::Error::of(core::ErrorKind::InputPastEnd);
        return core::Error::none();
    } catch (const std::bad_alloc&) {
        shape = {};
        return core::Error::of(core::ErrorKind::OutOfMemory);
    }
}

core::Error sampleFirstRecord(core::LineReader& source, SampledRecord& sample,
                              core::CommaDialect dialect) {
    try {
        return sampleRecord(source, sample, dialect);
    } catch (const std::bad_alloc&) {
        sample = {};
        return core::Error::of(core::ErrorKind::OutOfMemory);
    }
}

}  // namespace quillex::reformat
