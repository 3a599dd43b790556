#pragma once
// The reformatter's record reader: one comma-delimited record split into its fields by the
// shared comma rule (core::CommaSplitter), each field with its unquoted mark. A quoted field that
// runs over a line end takes further lines from the source, joined with CR LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CommaSplitter.h"
#include "core/Error.h"
#include "core/LineReader.h"

namespace quillex::reformat {

// The fields of the current record (the run's field table). Entry k holds field k + 1; an entry
// the record lacks reads as empty text without the unquoted mark.
class CommaRecord {
public:
    static constexpr std::size_t kNoLimit = ~std::size_t{0};

    // capacity: how many fields a record may have; a record with more fails to be read.
    explicit CommaRecord(std::size_t capacity = kNoLimit) : capacity_(capacity) {}

    std::size_t size() const { return count_; }  // fields of the current record
    std::size_t capacity() const { return capacity_; }
    // Views valid until the next read.
    std::string_view value(std::size_t k) const {
        if (k >= count_) return {};
        return std::string_view(text_.data() + spans_[k].begin, spans_[k].length);
    }
    // True for the mark "N": the field did not begin with a double quote.
    bool unquoted(std::size_t k) const { return k < count_ && spans_[k].unquoted; }

    void clear() {
        count_ = 0;
        text_.clear();
    }

private:
    template <class Source>
    friend core::Error ReadCommaRecord(std::string_view line, Source& source, CommaRecord& record);

    struct Span {
        std::size_t begin = 0;
        std::size_t length = 0;
        bool unquoted = false;
    };

    // Fields are copied as they come: a continuation line may reuse the memory of the first.
    void store(const core::CommaField& field) {
        if (count_ == spans_.size()) spans_.emplace_back();
        spans_[count_++] = {text_.size(), field.value.size(), !field.quoted};
        text_.append(field.value);
    }

    std::size_t capacity_;
    std::size_t count_ = 0;
    std::string text_;         // the values of the current record, one after the other
    std::vector<Span> spans_;  // grows to the widest record, then is reused
    core::CommaSplitter splitter_;
};

// Splits the record that begins with line into record; source.next(std::string_view&) gives the
// continuation lines. Errors: "Input past end of file" when the source ends inside a quoted
// field (the caller checks the source for a read failure behind it), "Subscript out of range"
// when the record has more fields than record's capacity.
template <class Source>
core::Error ReadCommaRecord(std::string_view line, Source& source, CommaRecord& record) {
    record.clear();
    record.splitter_.begin(line);
    core::CommaField field;
    for (;;) {
        switch (record.splitter_.next(field, source)) {
            case core::CommaSplitter::Result::EndOfRecord:
                return core::Error::none();
            case core::CommaSplitter::Result::UnclosedAtEnd:
                return core::Error::of(core::ErrorKind::InputPastEnd);
            case core::CommaSplitter::Result::Field:
                if (record.count_ >= record.capacity_)
                    return core::Error::of(core::ErrorKind::SubscriptOutOfRange);
                record.store(field);
                break;
        }
    }
}

// The first record of a source, as opening a source file samples it: the field values (no limit
// on their number) and the source lines the record took, line ends dropped. A source without
// any line gives "Input past end of file", as does a quoted field never closed.
struct SampledRecord {
    std::vector<std::string> values;
    std::vector<std::string> lines;
};
core::Error sampleFirstRecord(core::LineReader& source, SampledRecord& sample);

}  // namespace quillex::reformat
