// SPDX-License-Identifier: GPL-3.0-or-later
// The shared comma splitter against a plain reading of its rule, through each of its entry
// points: next() and forEachField(), on a copied line and on a line split where it lies, in both
// dialects; and the standard dialect's round trip: values written by its quoting rule read back as
// themselves.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "core/CommaSplitter.h"

namespace {

using quillex::core::CommaField;
using quillex::core::CommaSplitter;
using quillex::fuzz::PaddedLines;

struct Field {
    std::string value;
    bool quoted = false;
    bool unclosed = false;
    bool operator==(const Field&) const = default;
};

// Lines of the input, split at LF only: CR and every other byte stay inside the lines.
std::vector<std::string_view> linesOf(std::string_view input) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at <= input.size();) {
        const std::size_t end = std::min(input.find('\n', at), input.size());
        lines.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The record by the plain rule of the dialect, the field the source ends inside marked unclosed.
std::vector<Field> referenceRecord(PaddedLines& source, std::string_view first,
                                   quillex::core::CommaDialect dialect) {
    std::vector<Field> fields;
    const auto next = [&](std::string_view& line) { return source.next(line); };
    const auto keep = [&](quillex::fuzz::PlainField&& f) {
        fields.push_back({std::move(f.value), f.quoted, false});
        return true;
    };
    const quillex::fuzz::PlainRecordEnd end =
        dialect == quillex::core::CommaDialect::Standard
            ? quillex::fuzz::plainStandardCommaRecord(
                  first, next, [&] { return source.lineEnd(); }, keep)
            : quillex::fuzz::plainCommaRecord(first, next, keep);
    if (end.unclosedAtEnd) fields.back().unclosed = true;
    return fields;
}

enum class Entry { Next, ForEach, NextInPlace, ForEachInPlace };

// The splitter's record, each field checked against the expected one as it comes: no copies of
// the values, which would cost more than the splitting.
void checkSplitterRecord(CommaSplitter& splitter, PaddedLines& source, std::string_view first,
                         Entry entry, const std::vector<Field>& expected) {
    std::size_t k = 0;
    const auto check = [&](const CommaField& f, bool unclosed) {
        QUILLEX_FUZZ_CHECK(k < expected.size());
        const Field& want = expected[k++];
        QUILLEX_FUZZ_CHECK(want.value == f.value && want.quoted == f.quoted &&
                           want.unclosed == unclosed);
    };
    const bool inPlace = entry == Entry::NextInPlace || entry == Entry::ForEachInPlace;
    if (inPlace)
        splitter.beginInPlace(source.padded(source.next_ - 1));
    else
        splitter.begin(std::string(first));  // the copy must not depend on the caller's line
    if (entry == Entry::ForEach || entry == Entry::ForEachInPlace) {
        // Whether the last field is unclosed shows only once the record ends.
        const CommaSplitter::Result result =
            splitter.forEachField(source, [&](const CommaField& f) {
                check(f, k + 1 == expected.size() && expected.back().unclosed);
            });
        QUILLEX_FUZZ_CHECK(k == expected.size());
        QUILLEX_FUZZ_CHECK((result == CommaSplitter::Result::UnclosedAtEnd) ==
                           (k > 0 && expected.back().unclosed));
        QUILLEX_FUZZ_CHECK(splitter.done());
        return;
    }
    for (;;) {
        CommaField field;
        const CommaSplitter::Result result = splitter.next(field, source);
        if (result == CommaSplitter::Result::EndOfRecord) break;
        check(field, result == CommaSplitter::Result::UnclosedAtEnd);
        if (result == CommaSplitter::Result::UnclosedAtEnd) break;
    }
    QUILLEX_FUZZ_CHECK(k == expected.size());
    QUILLEX_FUZZ_CHECK(splitter.done());
}

// The input cut into values at each 0x1f byte, written as one record with every value quoted by
// the standard rule, and read back in the standard dialect: the same values, nothing left over.
void checkStandardRoundTrip(std::string_view input) {
    std::vector<std::string_view> values;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(input.find('\x1f', at), input.size());
        values.push_back(input.substr(at, end - at));
        if (end == input.size()) break;
        at = end + 1;
    }
    std::string record;
    for (const std::string_view value : values) {
        if (!record.empty()) record.push_back(',');
        const std::size_t at = record.size();
        record.resize(at + quillex::core::quotedRoom(value.size()));
        record.resize(
            std::size_t(quillex::core::writeQuotedValue(record.data() + at, value,
                                                        quillex::core::CommaDialect::Standard) -
                        record.data()));
    }
    const std::vector<std::string_view> lines = linesOf(record);
    const quillex::fuzz::PaddedCopies copies{lines};
    PaddedLines source{copies};
    CommaSplitter splitter(quillex::core::CommaDialect::Standard);
    splitter.beginInPlace(source.padded(source.next_++));
    std::vector<std::string> read;
    const CommaSplitter::Result result =
        splitter.forEachField(source, [&](const CommaField& f) { read.emplace_back(f.value); });
    QUILLEX_FUZZ_CHECK(result == CommaSplitter::Result::EndOfRecord);
    QUILLEX_FUZZ_CHECK(source.next_ == lines.size());
    QUILLEX_FUZZ_CHECK(read.size() == values.size());
    for (std::size_t k = 0; k < values.size(); ++k) QUILLEX_FUZZ_CHECK(read[k] == values[k]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> lines = linesOf(quillex::fuzz::bytesOf(data, size));
    const quillex::fuzz::PaddedCopies copies{lines};  // shared: the splitter only reads them
    for (const quillex::core::CommaDialect dialect :
         {quillex::core::CommaDialect::Classic, quillex::core::CommaDialect::Standard}) {
        std::vector<std::vector<Field>> expected;
        {
            PaddedLines source{copies};
            while (source.next_ < lines.size()) {
                std::string_view first = lines[source.next_++];
                // Standard: a byte order mark before the first record is not data.
                if (dialect == quillex::core::CommaDialect::Standard && source.next_ == 1 &&
                    first.starts_with("\xEF\xBB\xBF"))
                    first.remove_prefix(3);
                expected.push_back(referenceRecord(source, first, dialect));
            }
        }
        for (const Entry entry :
             {Entry::Next, Entry::ForEach, Entry::NextInPlace, Entry::ForEachInPlace}) {
            CommaSplitter splitter(dialect);  // one splitter for every record, as readers use it
            PaddedLines source{copies};
            for (const std::vector<Field>& record : expected) {
                QUILLEX_FUZZ_CHECK(source.next_ < lines.size());
                const std::string_view first = lines[source.next_++];
                checkSplitterRecord(splitter, source, first, entry, record);
            }
            QUILLEX_FUZZ_CHECK(source.next_ == lines.size());
        }
    }
    checkStandardRoundTrip(quillex::fuzz::bytesOf(data, size));
    return 0;
}
