// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/CommaRecordReader.h"

#include <cstring>
#include <new>

namespace quillex::reformat {
namespace {

// Hands out the source's lines and keeps a copy of each, so that the sampled record can be
// read again by a run on a source that cannot be reopened (standard input).
struct KeepingSource {
    core::LineReader& source;
    KeptLines& lines;
    bool next(std::string_view& line) {
        if (!source.next(line)) return false;
        lines.append(line, source.lineEnd());
        return true;
    }
    std::string_view lineEnd() const { return source.lineEnd(); }
};

// Takes the record's first line: false when there is none, with the error to give.
bool firstLine(KeepingSource& keeping, std::string_view& line, core::Error& error) {
    if (keeping.next(line)) return true;
    error = keeping.source.error().failed() ? keeping.source.error()
                                            : core::Error::of(core::ErrorKind::InputPastEnd);
    return false;
}

// A source that ended inside the record: its own read failure, if that is what ended it.
core::Error endedInside(const core::LineReader& source, core::Error error) {
    if (error.kind == core::ErrorKind::InputPastEnd && source.error().failed())
        return source.error();
    return error;
}

core::Error sampleRecord(core::LineReader& source, SampledRecord& sample,
                         core::CommaDialect dialect) {
    sample.values.clear();
    sample.lines.clear();
    KeepingSource keeping{source, sample.lines};
    std::string_view line;
    if (core::Error error; !firstLine(keeping, line, error)) return error;
    CommaRecord record(CommaRecord::kNoLimit, dialect);
    // The splitter copies the line it begins with: the reader may reuse line's memory.
    if (core::Error error = endedInside(source, ReadCommaRecord(line, keeping, record));
        error.failed())
        return error;
    for (std::size_t k = 0; k < record.size(); ++k) sample.values.emplace_back(record.value(k));
    return core::Error::none();
}

}  // namespace

void CommaRecord::keepFields() {
    continued_ = true;
    const std::size_t first = keptCount_;
    std::size_t total = 0;
    for (std::size_t k = first; k < count_;) {
        std::size_t end = count_;
        for (const Field* f = fieldsFrom(k, end); k < end; ++k, ++f) total += f->size;
    }
    char* const kept = kept_.claim(total);
    char* d = kept;
    for (std::size_t k = first; k < count_;) {
        std::size_t end = count_;
        for (const Field* f = fieldsFrom(k, end); k < end; ++k, ++f) {
            if (f->size) std::memcpy(d, f->data, f->size);
            d += f->size;
        }
    }
    table_.rebase(first, count_, kept);
    keptCount_ = count_;
}

core::Error sampleFirstRecordShape(core::LineReader& source, SampledShape& shape,
                                   core::CommaDialect dialect) {
    shape = {};
    try {
        KeepingSource keeping{source, shape.lines};
        std::string_view line;
        if (core::Error error; !firstLine(keeping, line, error)) return error;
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
            return endedInside(source, core::Error::of(core::ErrorKind::InputPastEnd));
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
