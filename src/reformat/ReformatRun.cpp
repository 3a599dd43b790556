// SPDX-License-Identifier: GPL-3.0-or-later
#include "reformat/ReformatRun.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/ByteMasks.h"
#include "core/Text.h"
#include "core/WorkFile.h"
#include "reformat/BlankLine.h"
#include "reformat/FieldFormat.h"
#include "reformat/FieldWrites.h"
#include "reformat/FormattedWrites.h"
#include "reformat/LineupNumber.h"
#include "reformat/MergeFields.h"
#include "reformat/NumberText.h"
#include "reformat/OutputForm.h"
#include "reformat/RecordFields.h"

namespace quillex::reformat {

// One snapshot row, prepared once for the run.
struct ReformatRun::Row {
    bool contributes = false;  // a row with all three cells empty gives no field
    std::size_t field = 0;     // the entry (from 0) whose value the row takes
    core::Error lineupError;   // a lineup that names no entry: raised when a record needs it
    bool plain = false;        // no text and a format that leaves the value as it is
    MergeText text;
    CompiledFormat format;
    bool formatFails = false;  // the format gives an error or a message for every value
    // How a value that goes out quoted is written: through the format and a copy, or straight
    // into the record (a merge that cannot fail with no format, a case change of the value).
    enum class Quoted : std::uint8_t { Copy, Merge, Upper, Lower } quoted = Quoted::Copy;
    bool masksInPlace = false;    // a mask with nothing before it, written into the record
    bool patternInPlace = false;  // any pattern with nothing before it, the same
};

ReformatRun::ReformatRun(std::vector<LayoutRow> snapshot, core::LineReader& source,
                         core::AppendWriter& destination, RunCallbacks& callbacks,
                         core::CommaDialect dialect, core::ColumnUnit unit)
    : ReformatRun(
          snapshot.size(), [&snapshot](std::size_t i) { return std::move(snapshot[i]); }, source,
          destination, callbacks, dialect, unit) {}

ReformatRun::ReformatRun(std::size_t rowCount, const SnapshotRows& rowAt, core::LineReader& source,
                         core::AppendWriter& destination, RunCallbacks& callbacks,
                         core::CommaDialect dialect, core::ColumnUnit unit)
    : rowCount_(rowCount),
      source_(source),
      destination_(destination),
      callbacks_(callbacks),
      record_(rowCount + 1, dialect),
      passThroughLine_(dialect, 0, rowCount + 1),
      passThroughLines_(dialect, 0, rowCount + 1),
      lineFields_(dialect),
      dialect_(dialect) {
    const std::size_t tableSize = rowCount + 1;
    static_assert(core::LineReader::kPadding >= core::CommaSplitter::kReadablePast);
    record_.splitInPlace();  // the lines come from the reader or the padded replay
    bool leading = true;     // every row so far passes its own field on unchanged
    for (std::size_t i = 0; i < rowCount; ++i) {
        const LayoutRow cells = rowAt(i);
        Row row;
        row.contributes = !cells.lineup.empty() || !cells.text.empty() || !cells.format.empty();
        if (!row.contributes) {
            leading = false;
            continue;
        }
        row.field = i;
        if (!cells.lineup.empty()) {
            double number = 0;
            row.lineupError = lineupNumber(cells.lineup, number);
            if (row.lineupError.ok() && (number < 1 || number > double(tableSize)))
                row.lineupError = core::Error::of(core::ErrorKind::SubscriptOutOfRange);
            if (row.lineupError.ok()) row.field = std::size_t(number) - 1;
        }
        row.text = MergeText(cells.text);
        row.format = CompiledFormat(cells.format, unit);
        row.formatFails = row.format.fails();
        const FormatKind kind = row.format.kind();
        if (row.lineupError.ok()) {
            if (row.text.used() && row.text.merges() && kind == FormatKind::None &&
                row.text.referencesWithin(tableSize))
                row.quoted = Row::Quoted::Merge;
            else if (!row.text.used() && kind == FormatKind::UpperCase)
                row.quoted = Row::Quoted::Upper;
            else if (!row.text.used() && kind == FormatKind::LowerCase)
                row.quoted = Row::Quoted::Lower;
            row.masksInPlace = !row.text.used() && kind == FormatKind::Mask && !row.formatFails;
            row.patternInPlace = !row.text.used() && kind == FormatKind::Pattern &&
                                 !row.formatFails && row.format.writesInPlace();
        }
        row.plain =
            !row.text.used() && row.lineupError.ok() &&
            (kind == FormatKind::None || kind == FormatKind::Numeric || kind == FormatKind::Alpha);
        // The leading rows that take their own field unchanged, with no format: the fast
        // prefix, only counted (a sampled grid has one per source field).
        const Step step{i, row.field, rows_.size(), kind, row.plain};
        if (leading && step.passesOwn()) {
            ++passThrough_;
            continue;
        }
        leading = false;
        // Later rows that pass their own field on join the step before when it does the same
        // for the row before: a layout that changes an early row of a very wide source would
        // otherwise cost a step for each of its fields.
        if (step.passesOwn() && !steps_.empty() && steps_.back().passesOwn() &&
            steps_.back().position + steps_.back().rows == i) {
            ++steps_.back().rows;
            continue;
        }
        steps_.push_back(step);
        if (!row.plain) rows_.push_back(std::move(row));
    }
    allPassThrough_ = steps_.empty() && passThrough_ > 0;
    if (allPassThrough_) {
        passThroughLine_ = PassThroughLine(dialect, passThrough_, tableSize);
        passThroughLines_ = PassThroughLines(dialect, passThrough_, tableSize);
    }
}

ReformatRun::~ReformatRun() = default;

std::size_t ReformatRun::rowCount() const {
    return rowCount_;
}

void ReformatRun::replayFirst(KeptLines lines) {
    // Padded as the reader's lines are (KeptLines::line): records are split where they lie.
    replay_ = std::move(lines);
    replayed_ = 0;
}

bool ReformatRun::nextLine(std::string_view& line) {
    if (replayed_ < replay_.size()) {
        line = replay_.line(replayed_++);
        lastReplayed_ = true;
    } else {
        lastReplayed_ = false;
        if (!source_.next(line)) return false;
    }
    ++linesRead_;
    return true;
}

std::string_view ReformatRun::lineEnd() const {
    return lastReplayed_ ? replay_.lineEnd(replayed_ - 1) : source_.lineEnd();
}

bool ReformatRun::fail(core::Error error) {
    destination_.buffer().truncate(recordStart_);
    error_ = std::move(error);
    outcome_ = Outcome::Failed;
    return false;
}

bool ReformatRun::stopWithoutRecord() {
    destination_.buffer().truncate(recordStart_);
    outcome_ = Outcome::Stopped;
    return false;
}

std::uint64_t ReformatRun::steps(std::uint64_t max) {
    return core::stepsWithBlockPasses(
        max, [this](std::uint64_t want) { return blockPass(want); }, [this] { return stepOnce(); });
}

std::size_t ReformatRun::blockPass(std::uint64_t want) {
    // A stop asked for is confirmed by the next step; replayed lines and the first record (which
    // may begin with a byte order mark) are the step's; a block of a larger source keeps each
    // record's start, which only the step notes.
    if (!allPassThrough_ || outcome_ != Outcome::Running || stopRequested_ || keepsStarts_ ||
        replayed_ < replay_.size() || record_.atSourceStart())
        return 0;
    std::size_t records = core::takeBlockPass(source_, destination_, passThroughLines_, want);

    if (records == 0) return 0;
    destination_.countQuotedValues(passThroughLines_.quotedValues());
    linesRead_ += records;
    recordLine_ = linesRead_;
    if (destination_.error().failed()) {
        // The flush after the last record failed: that record counts as the step's would.
        --records;
        records_ += records;
        recordStart_ = destination_.buffer().size();
        fail(destination_.error());
        return records;
    }
    const std::uint64_t before = records_;
    records_ += records;
    // Every fifth record is shown, each where the pass ended: the lines' own ends are not kept.
    for (std::uint64_t k = records_ / 5 - before / 5; k != 0; --k)
        callbacks_.showProgress(source_.sourcePosition() + 1, source_.sizeAtOpen());
    return records;
}

// Flattened as convertRecord is: reading the line joins the record's body.
[[gnu::flatten]] bool ReformatRun::stepOnce() {
    if (outcome_ != Outcome::Running) return false;
    // No record is begun yet: a failure to read the next line must not take back the last one.
    recordStart_ = destination_.buffer().size();
    // The line is taken before the stop question: a Yes leaves it unread as far as the output
    // goes, and the question is not asked once the source has ended.
    if (keepsStarts_) [[unlikely]]
        starting_ = startHere();
    std::string_view line;
    if (!nextLine(line)) {
        if (source_.error().failed()) return fail(source_.error());
        outcome_ = Outcome::Finished;
        return false;
    }
    if (keepsStarts_) [[unlikely]]
        begun_ = starting_;  // only a record whose line was read is one
    recordLine_ = linesRead_;
    if (stopRequested_) {
        stopRequested_ = false;
        if (callbacks_.confirmAbort()) {
            outcome_ = Outcome::Stopped;
            return false;
        }
    }
    if (isBlankLine(line)) return true;
    if (!convertRecord(line)) return false;
    if (destination_.error().failed()) return fail(destination_.error());
    ++records_;
    if (records_ % 5 == 0)
        callbacks_.showProgress(source_.sourcePosition() + 1, source_.sizeAtOpen());
    return true;
}

// Flattened: the split and the writes of a record in one body, with nothing left as a call
// per field (the compiler's own choice keeps the splitter's take() and convertFields apart).
[[gnu::flatten]] bool ReformatRun::convertRecord(std::string_view line) {
    core::OutBuffer& out = destination_.buffer();
    recordStart_ = out.size();
    if (allPassThrough_ && passThroughLine(line)) return true;
    if (const std::size_t n = walkLength(line);
        n != 0 && record_.readSplit([&](auto* table, std::size_t room, std::size_t& count) {
            return lineFields_.split(line.data(), n, table, room, count);
        }))
        return convertFields(NarrowFields(record_));
    Lines lines{*this};
    if (core::Error error = ReadCommaRecord(line, lines, record_); error.failed()) {
        if (error.kind == core::ErrorKind::InputPastEnd && source_.error().failed())
            error = source_.error();
        else if (error.kind == core::ErrorKind::InputPastEnd)
            begun_.openAtEnd = true;  // a block's end, maybe not the source's
        return fail(std::move(error));
    }
    if (record_.narrowFields()) return convertFields(NarrowFields(record_));
    return convertFields(WideFields(record_));
}

std::size_t ReformatRun::walkLength(std::string_view line) const {
    // The walks read the line where the reader holds it, followed by its line end and the first
    // byte after that; a replayed line, the last line and a long one go the splitter's way.
    constexpr std::size_t kMostBytes = 4096;
    if (lastReplayed_ || line.size() > kMostBytes) return 0;
    const std::string_view end = source_.lineEnd();
    const std::string_view after = source_.unread();
    if (end.empty() || after.empty() || line.data() + line.size() + end.size() != after.data())
        return 0;
    static_assert(core::LineReader::kPadding >= 64);
    return line.size() + end.size() + 1;
}

bool ReformatRun::passThroughLine(std::string_view line) {
    // A record at the source's start may begin with a byte order mark.
    if (record_.atSourceStart()) return false;
    const std::size_t n = walkLength(line);
    if (n == 0) return false;
    core::OutBuffer& out = fieldRoom(destination_);
    PassThroughLine::Written written;
    if (!passThroughLine_.write(line.data(), n, out.claim(PassThroughLine::room(line.size())),
                                written))
        return false;
    out.commit(written.end);
    destination_.countQuotedValues(written.quotedValues);
    // The rows past the record's last field give empty quoted values.
    for (std::size_t k = written.fields; k < passThrough_; ++k)
        writeQuoted(destination_, std::string_view{}, dialect_);
    out.truncate(out.size() - 1);  // the last field's comma
    // Standard readers take a blank line for no record at all: one empty value is quoted.
    if (dialect_ == core::CommaDialect::Standard && out.size() == recordStart_) out.append("\"\"");
    destination_.endRecord();
    return true;
}

template <class Fields>
bool ReformatRun::convertFields(const Fields& fields) {
    core::OutBuffer& out = destination_.buffer();
    const auto field = [&fields](std::size_t k) { return fields.value(k); };
    const std::size_t tableSize = record_.capacity();
    // Fields that go out exactly as they stand in the line (a quoted field quoted, a number
    // bare), one after the other, are copied from the line as one run, commas included. A
    // standard quoted value with no quote inside is written back as it stood; a rebuilt one is
    // not in the line.
    const bool inLine = !record_.continued() && !record_.rebuilt();
    const char* runBegin = nullptr;
    const char* runEnd = nullptr;
    const auto flushRun = [&] {
        if (!runBegin) return;
        const std::size_t n = std::size_t(runEnd - runBegin);
        core::OutBuffer& room = fieldRoom(destination_);
        if (n > kPiece) [[unlikely]] {
            appendInPieces(destination_, std::string_view(runBegin, n));
            room.push_back(',');
        } else {
            // The run lies in the line, padding after it: copied in 16-byte blocks.
            char* d = room.claim(n + 16);
            d = core::Sse2Masks::copyRun(d, runBegin, n);
            *d++ = ',';
            room.commit(d);
        }
        runBegin = nullptr;
    };
    // The bytes [begin, end) of the line join the run, or start a new one after a gap.
    const auto copyFromLine = [&](const char* begin, const char* end) {
        if (runBegin && begin == runEnd + 1) {
            runEnd = end;
        } else {
            flushRun();
            runBegin = begin;
            runEnd = end;
        }
    };
    const std::size_t count = fields.size();
    if (inLine) {
        // The leading rows that send each field to its own position as it is, with no format: a
        // quoted field goes out as it stands, an unquoted one by the output form, and a field
        // the record lacks as an empty quoted one. The values lie in the line itself, with the
        // reader's (or the replay's) padding after it.
        const std::size_t direct = std::min(passThrough_, count);
        for (std::size_t k = 0; k < direct;) {
            std::size_t end = direct;
            for (const CommaRecord::Field* f = fields.from(k, end); k < end; ++k, ++f) {
                const char* begin = f->data;
                const char* valueEnd = f->data + f->size;
                if (!f->unquoted) {
                    --begin;
                    ++valueEnd;
                } else if (outputForm<isBareNumberPadded>(std::string_view(f->data, f->size),
                                                          FormatKind::None,
                                                          true) == OutputForm::Quoted) {
                    flushRun();
                    const std::string_view value(f->data, f->size);
                    countQuotePadded(destination_, value, dialect_);
                    writeQuotedCounted(destination_, value, dialect_);
                    continue;
                }
                countQuotePadded(destination_, std::string_view(f->data, f->size), dialect_);
                copyFromLine(begin, valueEnd);
            }
        }
        if (direct < passThrough_) {
            flushRun();
            for (std::size_t k = direct; k < passThrough_; ++k)
                writeQuoted(destination_, std::string_view{}, dialect_);
        }
    }
    // The rows that copy a field as it is: the hot path of most layouts. False when the output
    // form refuses the value (non-numeric), which is then in refused.
    std::string_view refused;
    const auto writePlain = [&](std::size_t i, std::size_t from, FormatKind kind) {
        const bool present = from < count;
        std::string_view value;
        bool sourceUnquoted = false;
        if (present) {
            const CommaRecord::Field& f = fields.field(from);
            value = std::string_view(f.data, f.size);
            sourceUnquoted = f.unquoted;
        }
        const bool ownUnquoted = i < count && fields.field(i).unquoted;
        const OutputForm form = inLine && present
                                    ? outputForm<isBareNumberPadded>(value, kind, ownUnquoted)
                                    : outputForm(value, kind, ownUnquoted);
        if (form == OutputForm::Refused) {
            refused = value;
            return false;
        }
        const bool bare = form == OutputForm::Bare;
        if (inLine && bare == sourceUnquoted && present) {
            countQuotePadded(destination_, value, dialect_);
            copyFromLine(value.data() - (bare ? 0 : 1),
                         value.data() + value.size() + (bare ? 0 : 1));
            return true;
        }
        flushRun();
        if (bare)
            writeBare(destination_, value, dialect_);
        else
            writeQuoted(destination_, value, dialect_);
        return true;
    };
    if (!inLine) {
        // A record over several lines: its leading rows go the general plain way.
        for (std::size_t k = 0; k < passThrough_; ++k)
            if (!writePlain(k, k, FormatKind::None)) return nonNumeric(refused);
    }
    for (const Step& step : steps_) {
        const std::size_t i = step.position;
        if (step.plain) {
            for (std::size_t k = 0; k < step.rows; ++k)
                if (!writePlain(i + k, step.field + k, step.kind)) return nonNumeric(refused);
            continue;
        }
        flushRun();
        const Row& row = rows_[step.row];
        if (row.lineupError.failed()) return fail(row.lineupError);
        if (row.masksInPlace) {
            const std::string_view value = fields.value(row.field);
            if (row.format.masksBytes(value)) {
                writeMasked(destination_, row.format, value,
                            quotedWhateverTheValue(step.kind, fields.unquoted(i)), dialect_);
                continue;
            }
        }
        if (row.patternInPlace &&
            writePatternInPlace(destination_, row.format, fields.value(row.field),
                                quotedWhateverTheValue(step.kind, fields.unquoted(i)), dialect_))
            continue;
        if (row.quoted != Row::Quoted::Copy &&
            quotedWhateverTheValue(step.kind, fields.unquoted(i))) {
            // Written in place, in its quotes.
            if (row.quoted == Row::Quoted::Merge) {
                // Values in the line lie in it, with its padding after them.
                static_assert(core::CommaSplitter::kReadablePast >= MergeText::kPadding);
                writeInQuotes(destination_, row.text.mergedSize(field), MergeText::kPadding,
                              dialect_,
                              [&](char* d) { return row.text.writeMerged(d, field, inLine); });
            } else {
                const std::string_view value = fields.value(row.field);
                const bool upper = row.quoted == Row::Quoted::Upper;
                writeInQuotes(destination_, value.size(), 0, dialect_,
                              [&](char* d) { return writeCaseChanged(d, value, upper, inLine); });
            }
            continue;
        }
        std::string_view value = fields.value(row.field);
        if (row.text.used()) {
            if (core::Error error = row.text.value(value, field, tableSize, merged_, value);
                error.failed())
                return fail(std::move(error));
        }
        std::string_view formatted;
        if (!row.formatFails) {
            formatted = row.format.format(value, scratch_);
        } else {
            const FormatOutcome outcome = row.format.apply(value, scratch_);
            if (outcome.error.failed()) return fail(outcome.error);
            if (!outcome.message.empty() && !callbacks_.formatError(outcome.message))
                return stopWithoutRecord();
            formatted = outcome.value;
        }
        switch (outputForm(formatted, step.kind, fields.unquoted(i))) {
            case OutputForm::Bare:
                writeBare(destination_, formatted, dialect_);
                break;
            case OutputForm::Quoted:
                writeQuoted(destination_, formatted, dialect_);
                break;
            case OutputForm::Refused:
                return nonNumeric(formatted);
        }
    }
    flushRun();
    // Every field ends with a comma: an empty record has no last field to lose it from.
    if (out.size() == recordStart_ && !destination_.longRecordPartWritten())
        return fail(core::Error::of(core::ErrorKind::InvalidCall));
    out.truncate(out.size() - 1);
    // Standard readers take a blank line for no record at all: one empty value is quoted.
    if (dialect_ == core::CommaDialect::Standard && out.size() == recordStart_ &&
        !destination_.longRecordPartWritten())
        out.append("\"\"");
    destination_.endRecord();
    return true;
}

bool ReformatRun::nonNumeric(std::string_view value) {
    const std::string message = nonNumericMessage(value);
    destination_.buffer().truncate(recordStart_);
    outcome_ = Outcome::NonNumeric;
    callbacks_.showMessage(message);
    return false;
}

core::Error openRunFiles(const std::string& sourcePath, const std::string& destinationPath,
                         core::LineReader& source, core::AppendWriter& destination) {
    if (core::Error error = source.open(sourcePath); error.failed()) return error;
    if (core::Error error = core::openWorkFile(destination, destinationPath); error.failed()) {
        source.close();
        return error;
    }
    return core::Error::none();
}

}  // namespace quillex::reformat
