// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformatter's record reader: one comma-delimited record split into its fields by the
// shared comma rule (core::CommaSplitter) in the run's dialect, each field with its unquoted mark.
// A quoted field that runs over a line end takes further lines from the source, joined with CR LF
// (classic) or the source's own line end (standard).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CommaSplitter.h"
#include "core/Error.h"
#include "core/LineReader.h"
#include "reformat/FieldTable.h"
#include "reformat/KeptLines.h"
#include "reformat/KeptValues.h"

namespace quillex::reformat {

// The fields of the current record (the run's field table). Entry k holds field k + 1; an entry
// the record lacks reads as empty text without the unquoted mark.
class CommaRecord {
  public:
    static constexpr std::size_t kNoLimit = ~std::size_t{0};

    // capacity: how many fields a record may have; a record with more fails to be read. One
    // CommaRecord reads one source.
    explicit CommaRecord(std::size_t capacity = kNoLimit,
                         core::CommaDialect dialect = core::CommaDialect::Classic)
        : capacity_(capacity), splitter_(dialect) {}
    CommaRecord(const CommaRecord&) = delete;
    CommaRecord& operator=(const CommaRecord&) = delete;

    std::size_t size() const { return count_; }  // fields of the current record
    std::size_t capacity() const { return capacity_; }
    // Views valid until the next read, or until the source the record was read from is read
    // again.
    std::string_view value(std::size_t k) const {
        if (k >= count_) return {};
        const Field& f = field(k);
        return std::string_view(f.data, f.size);
    }
    // True for the mark "N": the field did not begin with a double quote.
    bool unquoted(std::size_t k) const { return k < count_ && field(k).unquoted; }

    // Standard, before the first record: a byte order mark there is still to be dropped.
    bool atSourceStart() const { return splitter_.atSourceStart(); }

    // True when the record took further lines: its values no longer lie in its first line.
    bool continued() const { return continued_; }
    // True when a value of the record was rebuilt (standard quoting: a doubled quote, text
    // after the closing quote): it no longer stands between its quotes as written.
    bool rebuilt() const { return rebuilt_; }

    // The fields as stored, for loops that read many of them. A field of 4 GiB or more fails
    // its record with "Out of memory".
    using Field = FieldTable::Field;
    static constexpr std::size_t kMaxFieldSize = ~std::uint32_t{0};
    // Field k (k < size()); valid until the next call that reads a field.
    const Field& field(std::size_t k) const { return table_.at(k, count_); }
    // Fields [k, end) (k < end <= size()) as one array from field k; end is lowered to where
    // the array stops. Valid until the next call that reads a field.
    const Field* fieldsFrom(std::size_t k, std::size_t& end) const {
        return table_.from(k, end, count_);
    }

    // A table that grows past n entries holds them compactly (FieldTable), by default past
    // FieldTable::kWideFrom; set before the first read.
    void compactFrom(std::size_t n) { table_.compactFrom(n); }
    // A narrow table's fields as one array (size() entries); nullptr for a compact one.
    const Field* narrowFields() const { return table_.narrow(); }

    // Records are split where their first line lies, without a copy: every line given must be
    // followed by core::CommaSplitter::kReadablePast readable bytes, as LineReader's lines are,
    // and stay valid until the record is done with.
    void splitInPlace() { inPlace_ = true; }
    // The source is read from inside, not its start: no byte order mark is looked for.
    void continuesSource() { splitter_.continuesSource(); }

    // A one-line record whose fields split(Field* table, std::size_t room, std::size_t& count)
    // stores in a narrow table, as ReadCommaRecord would (its own walk of the line); false when
    // it leaves the record, which ReadCommaRecord is then to read. Only for a table of a fixed
    // capacity, in its narrow form, once its first record is read (a byte order mark is taken).
    template <class Split>
    bool readSplit(Split&& split) {
        if (limit_ == 0 || table_.wide() || capacity_ == kNoLimit || atSourceStart()) return false;
        clear();
        std::size_t count = 0;
        if (!split(table_.narrowEntries(), limit_, count)) return false;
        count_ = count;
        return true;
    }

    void clear() {
        count_ = 0;
        continued_ = false;
        rebuilt_ = false;
        overflow_ = false;
        tooLong_ = false;
        keptCount_ = 0;
        kept_.clear();
        table_.restart();
    }

  private:
    template <class Source>
    friend core::Error ReadCommaRecord(std::string_view line, Source& source, CommaRecord& record);
    template <class Source>
    friend struct ContinuationLines;

    // Takes one field: false when it was stored in the compact form though Wide says narrow
    // (the table turned compact on growing), so that the caller goes on the compact way.
    template <bool Wide>
    bool take(const core::CommaField& field) {
        // One test for the two rare cases: no room left, a field too long to hold.
        if ((count_ >= limit_) | (field.value.size() > kMaxFieldSize)) [[unlikely]]
            return takeRarely<Wide>(field);
        store<Wide>(field);
        return true;
    }
    template <bool Wide>
    bool takeRarely(const core::CommaField& field) {
        if (count_ >= limit_) {
            if (overflow_ || count_ >= capacity_) {
                overflow_ = true;
                return true;
            }
            grow();
        }
        if (field.value.size() > kMaxFieldSize) {
            tooLong_ = true;
            return true;
        }
        if (!Wide && table_.wide()) {
            store<true>(field);
            return false;
        }
        store<Wide>(field);
        return true;
    }
    // Room for the field is there, and it is not too long to hold.
    template <bool Wide>
    void store(const core::CommaField& field) {
        const auto size = std::uint32_t(field.value.size());
        if constexpr (Wide)
            table_.setWide(count_++, field.value.data(), size, !field.quoted);
        else
            table_.setNarrow(count_++, field.value.data(), size, !field.quoted);
        rebuilt_ |= field.rebuilt;
    }
    // The fields taken since the last continuation line point into the record's text; reading
    // another line may move it, so they are copied first (rare: only for fields over line
    // ends). Each field is copied once, so a record of many lines costs no more than one line.
    void keepFields();
    void grow() {
        // A run's table (a field per layout row, which a wide first record makes many) takes
        // its capacity at once, with no copy on the way; an unlimited one doubles.
        const std::size_t room = table_.room();
        const std::size_t doubled = room == 0 ? std::size_t(16) : room * 2;
        table_.resize(capacity_ != kNoLimit ? capacity_ : doubled, count_);
        limit_ = std::min(capacity_, table_.room());
    }

    std::size_t capacity_;
    std::size_t count_ = 0;
    bool continued_ = false;
    bool rebuilt_ = false;
    bool overflow_ = false;      // the record has a field past the capacity
    bool tooLong_ = false;       // the record has a field too long to hold
    bool inPlace_ = false;       // see splitInPlace()
    FieldTable table_;           // grows to the widest record, then is reused
    std::size_t limit_ = 0;      // fields that can be stored now: the capacity or the room
    KeptValues kept_;            // the copied values, once a continuation line was read
    std::size_t keptCount_ = 0;  // the fields among them: those before it
    core::CommaSplitter splitter_;
};

// The source as the splitter sees it: the record keeps its fields before each further line.
// Once the record has too many fields no further line is read: the record fails as it stands.
template <class Source>
struct ContinuationLines {
    Source& source;
    CommaRecord& record;
    bool refused = false;
    bool next(std::string_view& line) {
        if (record.overflow_) {
            refused = true;
            return false;
        }
        record.keepFields();
        return source.next(line);
    }
    std::string_view lineEnd() const { return source.lineEnd(); }
};

// Splits the record that begins with line into record; source.next(std::string_view&) gives the
// continuation lines and source.lineEnd() the end of the line last given. Errors: "Input past end
// of file" when the source ends inside a quoted field (the caller checks the source for a read
// failure behind it), "Subscript out of range" when the record has more fields than record's
// capacity.
template <class Source>
core::Error ReadCommaRecord(std::string_view line, Source& source, CommaRecord& record) {
    record.clear();
    if (record.inPlace_)
        record.splitter_.beginInPlace(line);
    else
        record.splitter_.begin(line);
    ContinuationLines<Source> lines{source, record};
    // All fields in one call: the splitter keeps its place in registers between them. A table of
    // a fixed capacity takes it before its first field, so it knows its form from the start;
    // only an unlimited one may turn compact on the way, and then goes on in that form.
    if (record.limit_ == 0 && record.capacity_ != CommaRecord::kNoLimit) record.grow();
    const auto wide = [&record](const core::CommaField& field) { record.take<true>(field); };
    core::CommaSplitter::Result result;
    if (record.table_.wide()) {
        result = record.splitter_.forEachField(lines, wide);
    } else if (record.capacity_ != CommaRecord::kNoLimit) {
        result = record.splitter_.forEachField(
            lines, [&record](const core::CommaField& field) { (void)record.take<false>(field); });
    } else {
        result = record.splitter_.forEachFieldWhile(
            lines, [&record](const core::CommaField& field) { return record.take<false>(field); });
        if (result == core::CommaSplitter::Result::Field)
            result = record.splitter_.forEachField(lines, wide);
    }
    // A field past the capacity fails the record, unless that field is the one the end of
    // the source cut short (which the source's end decides first).
    if (lines.refused) return core::Error::of(core::ErrorKind::SubscriptOutOfRange);
    if (result == core::CommaSplitter::Result::UnclosedAtEnd)
        return core::Error::of(core::ErrorKind::InputPastEnd);
    if (record.overflow_) return core::Error::of(core::ErrorKind::SubscriptOutOfRange);
    if (record.tooLong_) return core::Error::of(core::ErrorKind::OutOfMemory);
    return core::Error::none();
}

// The first record of a source, as opening a source file samples it: the field values (no limit
// on their number) and the source lines the record took, with their line ends. A source without
// any line gives "Input past end of file", as does a quoted field never closed; a record that
// does not fit in memory "Out of memory".
struct SampledRecord {
    std::vector<std::string> values;
    KeptLines lines;
};
core::Error sampleFirstRecord(core::LineReader& source, SampledRecord& sample,
                              core::CommaDialect dialect = core::CommaDialect::Classic);

// The same first record for a source too wide to keep every value (the command line, which
// fills no grid): the field count, the values that hold a TAB (they carry into further cells of
// their grid row), and the lines the record took.
struct SampledShape {
    std::size_t fieldCount = 0;
    std::vector<std::pair<std::size_t, std::string>> tabbedValues;  // (field from 0, value)
    KeptLines lines;
};
core::Error sampleFirstRecordShape(core::LineReader& source, SampledShape& shape,
                                   core::CommaDialect dialect = core::CommaDialect::Classic);

}  // namespace quillex::reformat
