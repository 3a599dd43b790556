// SPDX-License-Identifier: GPL-3.0-or-later
// The whole reformat run, set up as the command line does it: a layout file and a
// comma-delimited source (the two parts), the first record sampled, the layout opened over the
// grid, the snapshot run over in-memory files. Its output is checked against the run composed
// from the one-off forms of each step (record reader, lineup, merge, format, output form), and
// for its shape: records in CR LF, no lone line-end byte, one field per contributing row. A
// second run, stopped at random, must write a prefix of the first and only stop on a Yes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainRules.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/FieldFormat.h"
#include "reformat/MergeFields.h"
#include "reformat/ReformatRun.h"

namespace {

using namespace quillex;
using reformat::LayoutRow;
using Outcome = reformat::ReformatRun::Outcome;

struct Recorded {
    std::string output;
    Outcome outcome = Outcome::Running;
    std::string error;
    std::vector<std::string> messages;
    std::uint64_t records = 0;
};

// Answers the stop question from a plan and keeps what the run shows.
struct Callbacks final : reformat::RunCallbacks {
    std::uint64_t plan = 0;
    int questions = 0;
    bool saidYes = false;
    std::vector<std::string> messages;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    bool confirmAbort() override {
        QUILLEX_FUZZ_CHECK(!saidYes);  // a Yes ends the run: no question after it
        saidYes = (plan >> (questions++ % 64)) & 1;
        return saidYes;
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showProgress(std::uint64_t position, std::uint64_t size) override {
        progress.emplace_back(position, size);
    }
};

// A lineup's field (from 0): the text before its first space as a decimal number, rounded.
core::Error lineupField(std::string_view lineup, std::size_t tableSize, std::size_t& field) {
    const std::string text(lineup.substr(0, lineup.find(' ')));
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0 || i != text.size()) return core::Error::of(core::ErrorKind::TypeMismatch);
    const double n = std::nearbyint(std::strtod(text.c_str(), nullptr));
    if (!(n >= 1 && n <= double(tableSize)))
        return core::Error::of(core::ErrorKind::SubscriptOutOfRange);
    field = std::size_t(n) - 1;
    return {};
}

// The run composed from each step's one-off form.
Recorded referenceRun(const std::vector<LayoutRow>& snapshot,
                      const std::vector<std::string_view>& sourceLines) {
    Recorded r;
    const std::size_t tableSize = snapshot.size() + 1;
    const auto fail = [&](core::Error error) {
        r.outcome = Outcome::Failed;
        r.error = error.text;
        return r;
    };
    std::vector<reformat::FormatKind> kinds;
    kinds.reserve(snapshot.size());
    for (const LayoutRow& row : snapshot)
        kinds.push_back(reformat::CompiledFormat(row.format).kind());
    const fuzz::PaddedCopies copies{sourceLines};
    fuzz::PaddedLines lines{copies};
    reformat::CommaRecord record(tableSize);
    std::string_view line;
    std::vector<std::string> fields;  // kept from record to record: their room is reused
    while (lines.next(line)) {
        if (fuzz::trim(line).empty()) continue;
        if (core::Error error = reformat::ReadCommaRecord(line, lines, record); error.failed())
            return fail(error);
        fields.resize(record.size());
        for (std::size_t k = 0; k < record.size(); ++k) fields[k].assign(record.value(k));
        std::string out;
        for (std::size_t i = 0; i < snapshot.size(); ++i) {
            const LayoutRow& row = snapshot[i];
            if (row.lineup.empty() && row.text.empty() && row.format.empty()) continue;
            std::size_t field = i;
            if (!row.lineup.empty())
                if (core::Error error = lineupField(row.lineup, tableSize, field); error.failed())
                    return fail(error);
            std::string value(record.value(field));
            if (row.text.find_first_not_of(' ') != std::string::npos) {
                reformat::MergeResult merged = reformat::MergeFields(row.text, fields, tableSize);
                if (merged.error.failed()) return fail(merged.error);
                value = merged.value;
            }
            reformat::FormatResult formatted = reformat::FormatFieldValue(value, row.format);
            if (formatted.error.failed()) return fail(formatted.error);
            if (!formatted.message.empty()) r.messages.push_back(formatted.message);
            if (!reformat::appendOutputField(out, formatted.value, kinds[i], record.unquoted(i))) {
                r.messages.push_back(reformat::nonNumericMessage(formatted.value));
                r.outcome = Outcome::NonNumeric;
                return r;
            }
        }
        if (out.empty()) return fail(core::Error::of(core::ErrorKind::InvalidCall));
        out.back() = '\r';
        r.output.append(out).push_back('\n');
        ++r.records;
    }
    r.outcome = Outcome::Finished;
    return r;
}

// Runs the snapshot over the source; stopPlan (when not 0) requests stops before some steps
// and answers them, and the run is then driven a step at a time.
Recorded realRun(const std::vector<LayoutRow>& snapshot, core::LineReader& source,
                 const reformat::KeptLines& sampledLines, std::size_t lineCount,
                 std::uint64_t stopPlan, Callbacks& callbacks) {
    const std::string before = "kept\r\n";
    static fuzz::MemoryFile destinationFile;
    destinationFile.assign(before);
    // Kept from input to input, as a window keeps its writer: fresh buffers of some hundreds
    // of KiB each time would cost most of the time.
    static core::AppendWriter destination;
    QUILLEX_FUZZ_CHECK(destination.open(destinationFile.path()).ok());
    callbacks.plan = stopPlan;
    reformat::ReformatRun run(snapshot, source, destination, callbacks);
    run.replayFirst(sampledLines);
    // The run with stops reads its records through a compact field table.
    if (stopPlan != 0) run.compactFieldsFrom(0);
    // Every step takes at least one line: more steps than lines is a run that does not end.
    std::uint64_t steps = 0;
    if (stopPlan == 0) {
        for (;;) {
            const std::uint64_t done = run.steps(7);
            steps += done;
            QUILLEX_FUZZ_CHECK(steps <= lineCount);
            if (done < 7) break;
        }
    } else {
        for (int k = 0;; ++k) {
            if ((stopPlan >> (k % 32 + 32)) & 1) run.requestStop();
            if (!run.step()) break;
            QUILLEX_FUZZ_CHECK(++steps <= lineCount);
        }
    }
    QUILLEX_FUZZ_CHECK(run.outcome() != Outcome::Running);
    QUILLEX_FUZZ_CHECK(!run.step());  // an ended run stays ended
    destination.close();
    QUILLEX_FUZZ_CHECK(destination.error().ok());
    static std::string all;  // kept from input to input, as the writer is
    destinationFile.contentsInto(all);
    QUILLEX_FUZZ_CHECK(all.compare(0, before.size(), before) == 0);
    return {all.substr(before.size()), run.outcome(), run.error().text, callbacks.messages,
            run.recordsWritten()};
}

// The CR LF pairs of the output, which ends in one. With lone set, no other CR or LF may
// stand alone: a value holding a CR LF (a quoted field over a line end) can be cut between the
// two by a mask or a Truncate, so only a source without quotes promises that.
std::size_t checkLineEnds(std::string_view output, bool lone) {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') {
            ++pairs, ++i;
        } else {
            QUILLEX_FUZZ_CHECK(!lone || (output[i] != '\r' && output[i] != '\n'));
        }
    }
    QUILLEX_FUZZ_CHECK(output.empty() || output.substr(output.size() - 2) == "\r\n");
    return pairs;
}

// With no double quote in the layout or the source, every field is bare (no comma, no quote)
// or quoted with no quote inside: the records read back field by field.
void checkFieldCounts(std::string_view output, std::size_t fieldsPerRecord) {
    while (!output.empty()) {
        const std::size_t end = output.find("\r\n");
        std::string_view record = output.substr(0, end);
        output.remove_prefix(end + 2);
        std::size_t fields = 0;
        for (;;) {
            ++fields;
            if (!record.empty() && record[0] == '"') {
                const std::size_t close = record.find('"', 1);
                QUILLEX_FUZZ_CHECK(close != std::string_view::npos);
                record.remove_prefix(close + 1);
            } else {
                const std::size_t stop = record.find_first_of(",\"");
                QUILLEX_FUZZ_CHECK(stop == std::string_view::npos || record[stop] == ',');
                record.remove_prefix(stop == std::string_view::npos ? record.size() : stop);
            }
            if (record.empty()) break;
            QUILLEX_FUZZ_CHECK(record[0] == ',');
            record.remove_prefix(1);
        }
        QUILLEX_FUZZ_CHECK(fields == fieldsPerRecord);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [layoutBytes, sourceBytes] = fuzz::splitParts(fuzz::bytesOf(data, size));
    if (layoutBytes.size() > 2048 || sourceBytes.size() > 4096) return 0;

    // As the command line sets it up: sample, fill the grid, open the layout over it.
    const std::vector<LayoutRow> layout = reformat::parseLayout(layoutBytes);
    static fuzz::MemoryFile sourceFile;
    sourceFile.assign(sourceBytes);
    static core::LineReader source;  // reopened per input: see realRun
    QUILLEX_FUZZ_CHECK(source.open(sourceFile.path()).ok());
    reformat::SampledRecord sample;
    if (!(source.atEnd() && source.error().ok())) {
        if (const core::Error error = reformat::sampleFirstRecord(source, sample); error.failed()) {
            QUILLEX_FUZZ_CHECK(error.kind == core::ErrorKind::InputPastEnd);
            return 0;
        }
    }
    std::vector<LayoutRow> grid = reformat::sampledLayoutRows(sample.values);
    const std::size_t gridRowCount = grid.size() + 1;
    reformat::applyLayout(grid, layout);
    const std::vector<LayoutRow> snapshot =
        reformat::takeSnapshot(gridRowCount - 1, reformat::rowsOf(grid)).toRows();
    QUILLEX_FUZZ_CHECK(snapshot.size() >= sample.values.size());

    const std::vector<std::string_view> lines = fuzz::plainLineTexts(sourceBytes);
    // Each record costs a step per row: keep wide layouts over long sources fast.
    if (snapshot.size() * lines.size() > 4000) return 0;

    const Recorded expected = referenceRun(snapshot, lines);
    Callbacks callbacks;
    const Recorded got = realRun(snapshot, source, sample.lines, lines.size() + 1, 0, callbacks);
    QUILLEX_FUZZ_CHECK(got.outcome == expected.outcome);
    QUILLEX_FUZZ_CHECK(got.error == expected.error);
    QUILLEX_FUZZ_CHECK(got.output == expected.output);
    QUILLEX_FUZZ_CHECK(got.messages == expected.messages);
    QUILLEX_FUZZ_CHECK(got.records == expected.records);
    QUILLEX_FUZZ_CHECK(callbacks.questions == 0);
    if (got.outcome == Outcome::Failed) QUILLEX_FUZZ_CHECK(!got.error.empty());
    if (got.outcome == Outcome::NonNumeric)
        QUILLEX_FUZZ_CHECK(!got.messages.empty() &&
                           got.messages.back().rfind(reformat::kNonNumericPrefix, 0) == 0);

    // Progress every 5 records, never back, never past one after the source's end.
    QUILLEX_FUZZ_CHECK(callbacks.progress.size() == got.records / 5);
    std::uint64_t last = 0;
    for (const auto& [position, total] : callbacks.progress) {
        QUILLEX_FUZZ_CHECK(total == sourceBytes.size());
        QUILLEX_FUZZ_CHECK(position >= last && position <= total + 1);
        last = position;
    }

    const bool plainSource = sourceBytes.find('"') == std::string_view::npos;
    const std::size_t pairs = checkLineEnds(got.output, plainSource);
    QUILLEX_FUZZ_CHECK(pairs >= got.records);
    const bool noQuotes = plainSource && layoutBytes.find('"') == std::string_view::npos;
    if (plainSource) {
        // No field runs over a line end: one CR LF a record, one record a non-blank line.
        QUILLEX_FUZZ_CHECK(pairs == got.records);
        if (got.outcome == Outcome::Finished) {
            std::uint64_t nonBlank = 0;
            for (const std::string_view line : lines) nonBlank += !fuzz::trim(line).empty();
            QUILLEX_FUZZ_CHECK(got.records == nonBlank);
        }
    }
    if (noQuotes) {
        std::size_t contributing = 0;
        for (const LayoutRow& row : snapshot)
            contributing += !(row.lineup.empty() && row.text.empty() && row.format.empty());
        checkFieldCounts(got.output, contributing);
    }

    // Again with stops requested and answered at random: the same run up to a Yes.
    std::uint64_t plan = std::hash<std::string_view>{}(fuzz::bytesOf(data, size)) | 1;
    static core::LineReader again;
    QUILLEX_FUZZ_CHECK(again.open(sourceFile.path()).ok());
    reformat::SampledRecord resample;
    if (!(again.atEnd() && again.error().ok()))
        QUILLEX_FUZZ_CHECK(reformat::sampleFirstRecord(again, resample).ok());
    QUILLEX_FUZZ_CHECK(resample.lines == sample.lines);
    Callbacks asked;
    const Recorded stopped =
        realRun(snapshot, again, resample.lines, lines.size() + 1, plan, asked);
    if (stopped.outcome == Outcome::Stopped) {
        QUILLEX_FUZZ_CHECK(asked.saidYes);
        QUILLEX_FUZZ_CHECK(stopped.records <= got.records);
        QUILLEX_FUZZ_CHECK(got.output.compare(0, stopped.output.size(), stopped.output) == 0);
        QUILLEX_FUZZ_CHECK(stopped.messages.size() <= got.messages.size());
        QUILLEX_FUZZ_CHECK(
            std::equal(stopped.messages.begin(), stopped.messages.end(), got.messages.begin()));
    } else {
        QUILLEX_FUZZ_CHECK(!asked.saidYes);
        QUILLEX_FUZZ_CHECK(stopped.outcome == got.outcome && stopped.error == got.error);
        QUILLEX_FUZZ_CHECK(stopped.output == got.output && stopped.messages == got.messages);
        QUILLEX_FUZZ_CHECK(stopped.records == got.records);
    }
    return 0;
}
