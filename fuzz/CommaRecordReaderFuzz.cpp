// SPDX-License-Identifier: GPL-3.0-or-later
// The reformatter's record reader against a plain reading of its rule, record after record with
// one field table, as a run reads them: the same fields and unquoted marks, the same lines
// taken, "Input past end of file" exactly when the source ends inside a quoted field and
// "Subscript out of range" exactly when a record has more fields than the table holds (taken
// once the surplus field is, with no line read after it). Continuation lines come from the
// line reader over the bytes, and again from a source that frees each line when it hands out
// the next, with no readable byte past its end. Then the first record as sampling reads it.
//
// Both dialects: in the standard one the lines are joined by their own line ends, and a byte
// order mark before the first record is dropped.
//
// Input: one byte for the table's size (its low five bits; 31: no limit) and the dialect (bit
// 0x20: standard), then the source bytes.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "core/LineReader.h"
#include "reformat/CommaRecordReader.h"

namespace {

using quillex::core::CommaDialect;
using quillex::core::ErrorKind;
using quillex::core::LineReader;
using quillex::fuzz::MemoryFile;
using quillex::fuzz::PlainLine;
using quillex::reformat::CommaRecord;

// The line end that follows a line in the bytes.
std::string_view endOf(const PlainLine& line) {
    return std::string_view(line.text.data() + line.text.size(), line.endLength);
}

struct Field {
    std::string value;
    bool unquoted = false;
    bool operator==(const Field&) const = default;
};

struct Record {
    std::vector<Field> fields;  // meaningful only without an error
    ErrorKind error = ErrorKind::None;
    std::size_t nextLine = 0;  // the first line not taken
    bool continued = false;
};

// The record by the plain rule, with the reader's own table rule: a field beyond the table's
// capacity is an error once it has been taken. A source that ends inside a quoted field is one
// whatever the table holds.
Record referenceRecord(const std::vector<PlainLine>& lines, std::size_t first, std::size_t capacity,
                       CommaDialect dialect) {
    Record record;
    std::size_t next = first + 1;
    const auto nextLine = [&](std::string_view& line) {
        if (next == lines.size()) return false;
        line = lines[next++].text;
        return true;
    };
    const auto keep = [&](quillex::fuzz::PlainField&& f) {
        if (record.fields.size() == capacity) {
            record.error = ErrorKind::SubscriptOutOfRange;
            return false;
        }
        record.fields.push_back({std::move(f.value), !f.quoted});
        return true;
    };
    std::string_view text = lines[first].text;
    quillex::fuzz::PlainRecordEnd end;
    if (dialect == CommaDialect::Standard) {
        if (first == 0 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        end = quillex::fuzz::plainStandardCommaRecord(
            text, nextLine, [&] { return endOf(lines[next - 1]); }, keep);
    } else {
        end = quillex::fuzz::plainCommaRecord(text, nextLine, keep);
    }
    if (end.unclosedAtEnd) record.error = ErrorKind::InputPastEnd;
    record.nextLine = next;
    record.continued = end.linesTaken > 1;
    return record;
}

// Hands out each line in an allocation of its exact size, freeing the one before: a record
// that kept a view into an earlier line, or read past a line's end, is caught by ASan.
struct FreeingLines {
    const std::vector<PlainLine>& lines;
    std::size_t next_ = 0;
    std::unique_ptr<char[]> current;
    bool next(std::string_view& line) {
        if (next_ == lines.size()) return false;
        const std::string_view text = lines[next_++].text;
        current.reset();
        current.reset(new char[text.size()]);
        if (!text.empty()) std::memcpy(current.get(), text.data(), text.size());
        line = std::string_view(current.get(), text.size());
        return true;
    }
    std::string_view lineEnd() const { return next_ ? endOf(lines[next_ - 1]) : ""; }
};

void checkRecord(const CommaRecord& got, const quillex::core::Error& error,
                 const Record& expected) {
    QUILLEX_FUZZ_CHECK(error.kind == expected.error);
    if (error.kind == ErrorKind::InputPastEnd)
        QUILLEX_FUZZ_CHECK(error.text == "Input past end of file");
    if (error.kind == ErrorKind::SubscriptOutOfRange)
        QUILLEX_FUZZ_CHECK(error.text == "Subscript out of range");
    if (error.failed()) return;
    QUILLEX_FUZZ_CHECK(got.size() == expected.fields.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        QUILLEX_FUZZ_CHECK(got.value(k) == expected.fields[k].value);
        QUILLEX_FUZZ_CHECK(got.unquoted(k) == expected.fields[k].unquoted);
    }
    // An entry the record lacks reads as empty and quoted.
    QUILLEX_FUZZ_CHECK(got.value(got.size()).empty() && !got.unquoted(got.size()));
    QUILLEX_FUZZ_CHECK(got.continued() == expected.continued);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t capacity = data[0] % 32 >= 31 ? CommaRecord::kNoLimit : data[0] % 32;
    const CommaDialect dialect = data[0] & 0x20 ? CommaDialect::Standard : CommaDialect::Classic;
    // The field table compact from its first entry, or from a few (turning compact mid-record).
    const std::size_t compactFrom =
        data[0] & 0x40 ? (data[0] & 0x80 ? 0 : 3) : CommaRecord::kNoLimit;
    const std::string_view bytes = quillex::fuzz::bytesOf(data + 1, size - 1);
    const std::vector<PlainLine> lines = quillex::fuzz::plainLines(bytes);

    // Every record of the source; one after an error starts at the first line not taken.
    std::vector<Record> expected;
    // Bytes of the lines before line i (a leading byte order mark taken before the first).
    std::vector<std::uint64_t> consumedBefore{quillex::fuzz::leadingMark(bytes)};
    for (const PlainLine& line : lines)
        consumedBefore.push_back(consumedBefore.back() + line.text.size() + line.endLength);
    for (std::size_t first = 0; first < lines.size();) {
        expected.push_back(referenceRecord(lines, first, capacity, dialect));
        first = expected.back().nextLine;
    }

    {
        FreeingLines source{lines, 0, {}};
        CommaRecord record(capacity, dialect);
        record.compactFrom(compactFrom);
        std::string_view line;
        for (const Record& want : expected) {
            QUILLEX_FUZZ_CHECK(source.next(line));
            const quillex::core::Error error = ReadCommaRecord(line, source, record);
            checkRecord(record, error, want);
            QUILLEX_FUZZ_CHECK(source.next_ == want.nextLine);
        }
        QUILLEX_FUZZ_CHECK(!source.next(line));
    }

    static MemoryFile file;
    file.assign(bytes);
    static LineReader reader;  // one for every input: a fresh one per input costs more
    reader.setBlockSize(128);  // small: the continuation lines cross its refills
    {
        QUILLEX_FUZZ_CHECK(reader.open(file.path()).ok());
        CommaRecord record(capacity, dialect);
        record.compactFrom(compactFrom);
        std::string_view line;
        for (const Record& want : expected) {
            QUILLEX_FUZZ_CHECK(reader.next(line));
            const quillex::core::Error error = ReadCommaRecord(line, reader, record);
            checkRecord(record, error, want);
            QUILLEX_FUZZ_CHECK(reader.position() == consumedBefore[want.nextLine]);
        }
        QUILLEX_FUZZ_CHECK(!reader.next(line) && reader.error().ok());
    }

    // Sampling: the first record without a limit, and the lines it took.
    {
        QUILLEX_FUZZ_CHECK(reader.open(file.path()).ok());
        quillex::reformat::SampledRecord sample;
        const quillex::core::Error error = sampleFirstRecord(reader, sample, dialect);
        if (lines.empty()) {
            QUILLEX_FUZZ_CHECK(error.kind == ErrorKind::InputPastEnd);
            return 0;
        }
        const Record want = referenceRecord(lines, 0, CommaRecord::kNoLimit, dialect);
        QUILLEX_FUZZ_CHECK(error.kind == want.error);
        if (error.failed()) return 0;
        QUILLEX_FUZZ_CHECK(sample.values.size() == want.fields.size());
        for (std::size_t k = 0; k < want.fields.size(); ++k)
            QUILLEX_FUZZ_CHECK(sample.values[k] == want.fields[k].value);
        QUILLEX_FUZZ_CHECK(sample.lines.size() == want.nextLine);
        for (std::size_t k = 0; k < want.nextLine; ++k) {
            QUILLEX_FUZZ_CHECK(sample.lines.line(k) == lines[k].text);
            QUILLEX_FUZZ_CHECK(sample.lines.lineEnd(k) == endOf(lines[k]));
        }
    }
    return 0;
}
