// SPDX-License-Identifier: GPL-3.0-or-later
// The whole runs of three methods over one fuzzed source in memory: HTML table rows, the
// vertical listing (compressed or not, a step per field or per record) and combining every N
// lines. Each is checked against the bytes its rule gives, worked out plainly from the source's
// lines: a row per record, "<TR>" CR LF TAB, a cell per field, CR LF "</TR>"; a line per listed
// field and an empty line after each record that lists one, the first line of a record without
// its outer spaces; N lines joined by commas, a last shorter group as it is. A quoted field may
// take further lines, joined with CR LF; one the source ends inside closes there with the text
// gathered. Every run ends with as many steps as the source has records (for the listing by
// field, fields), every record written ends in CR LF, and CR and LF appear nowhere else but as
// the CR LF pairs of joined lines. A run stopped after some steps, as Stop does, leaves exactly
// the records it completed.
//
// Input: a flags byte, the group size, the step to stop at (0: none), the place of the first
// read's end for a long source, then the source bytes.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "convert/delimited/CombineRecords.h"
#include "convert/delimited/CommaToHtml.h"
#include "convert/delimited/CommaToList.h"
#include "core/AppendWriter.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"

namespace {

using quillex::core::LineReader;
using quillex::core::RecordRun;
using quillex::fuzz::MemoryFile;

// The reader's block under test: small, so that short sources cross its edges.
constexpr std::size_t kBlock = 128;

// The field values of every record by the plain comma rule (a field the source ends inside
// closes with what it gathered), the first line of each without its outer spaces if asked.
std::vector<std::vector<std::string>> referenceRecords(const std::vector<std::string_view>& lines,
                                                       bool trimFirstLine) {
    std::vector<std::vector<std::string>> records;
    for (std::size_t next = 0; next < lines.size();) {
        std::vector<std::string>& fields = records.emplace_back();
        const std::string_view first = lines[next++];
        quillex::fuzz::plainCommaRecord(
            trimFirstLine ? quillex::fuzz::trim(first) : first,
            [&](std::string_view& line) {
                if (next == lines.size()) return false;
                line = lines[next++];
                return true;
            },
            [&](quillex::fuzz::PlainField&& f) {
                fields.push_back(std::move(f.value));
                return true;
            });
    }
    return records;
}

// What a run should write: its records' bytes, and the steps after which each is complete.
struct Expected {
    std::string bytes;
    std::vector<std::size_t> ends;         // bytes written once record i is complete
    std::vector<std::uint64_t> stepsDone;  // steps taken once record i is complete
    void clear() {
        bytes.clear();
        ends.clear();
        stepsDone.clear();
    }
    void endRecord(std::uint64_t steps) {
        ends.push_back(bytes.size());
        stepsDone.push_back((stepsDone.empty() ? 0 : stepsDone.back()) + steps);
    }
    std::uint64_t totalSteps() const { return stepsDone.empty() ? 0 : stepsDone.back(); }
    // The bytes of the records complete within the first `steps` steps.
    std::string_view completeWithin(std::uint64_t steps) const {
        const std::size_t done = std::size_t(
            std::upper_bound(stepsDone.begin(), stepsDone.end(), steps) - stepsDone.begin());
        return std::string_view(bytes).substr(0, done ? ends[done - 1] : 0);
    }
};

void expectHtml(const std::vector<std::vector<std::string>>& records, Expected& out) {
    out.clear();
    for (const auto& fields : records) {
        out.bytes.append("<TR>\r\n\t");
        for (const std::string& field : fields)
            out.bytes.append("<TD>").append(field).append("</TD>");
        out.bytes.append("\r\n</TR>\r\n");
        out.endRecord(1);
    }
}

void expectListing(const std::vector<std::vector<std::string>>& records, bool compress,
                   bool stepPerField, Expected& out) {
    out.clear();
    for (const auto& fields : records) {
        const std::size_t start = out.bytes.size();
        for (const std::string& field : fields)
            if (!compress || !field.empty()) out.bytes.append(field).append("\r\n");
        if (out.bytes.size() != start) out.bytes.append("\r\n");
        // By field: a step per field, and one for a record without any.
        out.endRecord(stepPerField ? std::max<std::size_t>(fields.size(), 1) : 1);
    }
}

void expectCombined(const std::vector<std::string_view>& lines, std::size_t groupSize,
                    Expected& out) {
    out.clear();
    for (std::size_t first = 0; first < lines.size(); first += groupSize) {
        for (std::size_t i = first; i < std::min(lines.size(), first + groupSize); ++i) {
            if (i != first) out.bytes.push_back(',');
            out.bytes.append(lines[i]);
        }
        out.bytes.append("\r\n");
        out.endRecord(1);
    }
}

using MakeRun =
    std::function<std::unique_ptr<RecordRun>(LineReader&, quillex::core::AppendWriter&)>;

// Runs the method over the source in slices, flushing between them as the window does; with
// stopAfter, drops the run after that many steps, as Stop does. Returns the steps taken.
std::uint64_t runMethod(const MemoryFile& source, const MakeRun& make, std::uint64_t slice,
                        std::uint64_t stopAfter, std::string& written) {
    static LineReader reader;  // reused: a fresh one per run costs more than the run
    reader.setBlockSize(kBlock);
    static quillex::core::AppendWriter writer;
    static MemoryFile destination;
    destination.assign({});
    QUILLEX_FUZZ_CHECK(reader.open(source.path()).ok());
    QUILLEX_FUZZ_CHECK(writer.open(destination.path()).ok());
    std::uint64_t steps = 0;
    {
        const std::unique_ptr<RecordRun> run = make(reader, writer);
        for (;;) {
            const std::uint64_t want = stopAfter ? std::min(slice, stopAfter - steps) : slice;
            const std::uint64_t done = run->steps(want);
            steps += done;
            writer.flush();
            if (done < want || steps == stopAfter) break;
        }
        if (!stopAfter) QUILLEX_FUZZ_CHECK(!run->step());
    }
    writer.close();
    QUILLEX_FUZZ_CHECK(writer.error().ok() && reader.error().ok());
    destination.contentsInto(written);
    return steps;
}

void checkMethod(const MemoryFile& source, const MakeRun& make, const Expected& expected,
                 std::uint64_t slice, std::uint64_t stopAt) {
    static std::string written;
    QUILLEX_FUZZ_CHECK(runMethod(source, make, slice, 0, written) == expected.totalSteps());
    QUILLEX_FUZZ_CHECK(written == expected.bytes);
    quillex::fuzz::crLfRecords(written);
    if (stopAt && stopAt < expected.totalSteps()) {
        QUILLEX_FUZZ_CHECK(runMethod(source, make, slice, stopAt, written) == stopAt);
        QUILLEX_FUZZ_CHECK(written == expected.completeWithin(stopAt));
    }
}

enum Flags : std::uint8_t {
    kSliceSteps = 0x0f,    // steps per slice, less one
    kCompress = 0x10,      // the listing leaves empty fields out
    kStepPerField = 0x20,  // the listing takes a field per step, as the window runs it
    kLong = 0xc0,          // both bits: a long first line ending near the first read's end, so
                           // that the reader refills while a record split in place takes
                           // further lines
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::uint8_t flags = data[0];
    const std::size_t groupSize = data[1] % 32 + 1;
    const bool isLong = (flags & kLong) == kLong;
    const std::uint64_t stopAt = data[2];
    const std::uint64_t slice = (flags & kSliceSteps) + 1;
    static std::string bytes;  // kept: a fresh long source comes from fresh pages under ASan
    bytes.clear();
    if (isLong)
        bytes.assign(2 * kBlock - 1 - std::size_t(data[3]) % (2 * kBlock), 'x').append("\r\n");
    bytes.append(quillex::fuzz::bytesOf(data + 4, size - 4));
    const std::vector<std::string_view> lines = quillex::fuzz::plainLineTexts(bytes);
    static MemoryFile source;
    source.assign(bytes);

    static Expected expected;
    const auto records = referenceRecords(lines, false);
    expectHtml(records, expected);
    checkMethod(
        source, [](auto& s, auto& d) { return quillex::convert::makeCommaToHtmlRun(s, d); },
        expected, slice, stopAt);

    using quillex::convert::ListStep;
    const bool compress = flags & kCompress;
    const ListStep step = flags & kStepPerField ? ListStep::Field : ListStep::Record;
    if (isLong && step == ListStep::Field) return 0;  // splits a copy: the refill changes nothing
    expectListing(referenceRecords(lines, true), compress, step == ListStep::Field, expected);
    checkMethod(
        source,
        [&](LineReader& reader, quillex::core::AppendWriter& writer) {
            return quillex::convert::makeCommaToListRun(reader, writer, compress, step);
        },
        expected, slice, stopAt);

    expectCombined(lines, groupSize, expected);
    checkMethod(
        source,
        [&](LineReader& reader, quillex::core::AppendWriter& writer) -> std::unique_ptr<RecordRun> {
            return std::make_unique<quillex::convert::CombineRecordsRun>(reader, writer, groupSize);
        },
        expected, slice, stopAt);
    return 0;
}
