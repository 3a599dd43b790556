// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reformat run: every non-blank record of a comma-delimited source rebuilt through the
// layout rows (lineup, fixed text with merge references, format, output form) and
// appended to the destination, one record per step() so that a window can drive it in slices
// and the command line straight through.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppendWriter.h"
#include "core/ColumnUnit.h"
#include "core/Error.h"
#include "core/LineReader.h"
#include "core/RecordRun.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/FieldFormat.h"
#include "reformat/KeptLines.h"
#include "reformat/LayoutGrid.h"
#include "reformat/LineFields.h"
#include "reformat/PassThroughLine.h"

namespace quillex::reformat {

// What the run needs from whoever drives it mid-way: the window answers with dialogs, the
// command line with stderr and defaults. Called from inside step().
class RunCallbacks {
  public:
    virtual ~RunCallbacks() = default;
    // "OK to abort the process?" (question; Yes, No, Cancel; title "Stop"): true for Yes.
    virtual bool confirmAbort() = 0;
    // A message (exclamation, OK): the non-numeric message (the run then ends with
    // Outcome::NonNumeric), and by default the "Error in " ones.
    virtual void showMessage(const std::string& text) = 0;
    // "Error in " and a value: the row's value is empty and the run goes on, unless the answer
    // is false: then it ends as a confirmed stop does (Outcome::Stopped), without the record.
    virtual bool formatError(const std::string& text) {
        showMessage(text);
        return true;
    }
    // Every 5 records: the byte position (from 1) of the next byte to be read, and the size the
    // source had when it was opened (0 when unknown).
    virtual void showProgress(std::uint64_t position, std::uint64_t size) {
        (void)position;
        (void)size;
    }
};

class ReformatRun final : public core::RecordRun {
  public:
    enum class Outcome {
        Running,
        Finished,    // the end of the source
        Stopped,     // a stop confirmed with Yes, or asked for at a format error
        Failed,      // error() holds the standard text to show
        NonNumeric,  // its message was shown through the callbacks
    };

    // snapshot: rows 1 to L (takeSnapshot, LayoutGrid.h). The source and destination are opened by
    // the caller (openRunFiles) and must outlive the run; the run closes neither. The dialect is
    // the run's for reading and writing, from its start to its end; the unit is what the formats'
    // positions and counts count.
    ReformatRun(std::vector<LayoutRow> snapshot, core::LineReader& source,
                core::AppendWriter& destination, RunCallbacks& callbacks,
                core::CommaDialect dialect = core::CommaDialect::Classic,
                core::ColumnUnit unit = core::ColumnUnit::Bytes);
    // The same snapshot given row by row, for a grid too large to hold as layout rows: rowAt(i)
    // is row i + 1 (i < rowCount), each asked for once, while the run is built. Only the rows
    // that do more than pass their own field on are kept.
    using SnapshotRows = GridRowReader;
    ReformatRun(std::size_t rowCount, const SnapshotRows& rowAt, core::LineReader& source,
                core::AppendWriter& destination, RunCallbacks& callbacks,
                core::CommaDialect dialect = core::CommaDialect::Classic,
                core::ColumnUnit unit = core::ColumnUnit::Bytes);
    ReformatRun(const GridSnapshot& snapshot, core::LineReader& source,
                core::AppendWriter& destination, RunCallbacks& callbacks,
                core::CommaDialect dialect = core::CommaDialect::Classic,
                core::ColumnUnit unit = core::ColumnUnit::Bytes)
        : ReformatRun(snapshot.rows, snapshot.rowAt, source, destination, callbacks, dialect,
                      unit) {}
    ~ReformatRun() override;

    // Lines already taken from the source (the sampled first record, for a source that cannot
    // be read twice), with their line ends: they are read before the source's own next line.
    void replayFirst(KeptLines lines);

    // A record of more than n fields is held compactly (CommaRecord::compactFrom); before the
    // first step.
    void compactFieldsFrom(std::size_t n) { record_.compactFrom(n); }

    // A run over one block of a larger source: a block after the first has no byte order mark
    // to drop, and where each record began is kept (lastRecordStart), as blocks are joined by.
    void keepRecordStarts() { keepsStarts_ = true; }
    void beginsMidSource() override { record_.continuesSource(); }
    const core::RecordStart* lastRecordStart() const override {
        return keepsStarts_ ? &begun_ : nullptr;
    }
    std::uint64_t linesRead() const override { return linesRead_; }

    bool step() override { return stepOnce(); }
    std::uint64_t steps(std::uint64_t max) override;

    // Each step (step() or steps()) is one source line: a record converted and written, or a
    // blank line skipped. A stop requested since the last step is confirmed first, unless the
    // source has ended. False once the run has ended (see outcome()); a failure of the
    // destination's final flush is the caller's to report (AppendWriter::error() after close()).

    // The Stop button: the next step() asks "OK to abort the process?" before its record.
    // A new run starts with no stop requested.
    void requestStop() { stopRequested_ = true; }

    Outcome outcome() const { return outcome_; }
    const core::Error& error() const { return error_; }
    std::uint64_t recordsWritten() const { return records_; }
    // The source line (from 1) where the record being converted, or the last one, starts.
    std::uint64_t recordLine() const { return recordLine_; }
    std::size_t rowCount() const;  // L

  private:
    struct Row;
    bool stepOnce();
    // A layout of pass-through rows only: the one-line records already read, many at a time,
    // between the stops and progress the steps give (0: the steps take the next line).
    std::size_t blockPass(std::uint64_t want);
    bool nextLine(std::string_view& line);
    std::string_view lineEnd() const;
    bool convertRecord(std::string_view line);
    // A layout of pass-through rows only: the record written by one walk of its line, when the
    // walk takes it (false: nothing was written).
    bool passThroughLine(std::string_view line);
    // The bytes a walk of the line may take (the line, its end and one more byte); 0 when the
    // line is to go the splitter's way.
    std::size_t walkLength(std::string_view line) const;
    // The record read, as Fields (a narrow or a compact table) gives its fields.
    template <class Fields>
    bool convertFields(const Fields& fields);
    bool fail(core::Error error);
    core::RecordStart startHere() const {  // before the next line is read
        return {.source = source_.position(),
                .lines = linesRead_,
                .output = destination_.bytesWritten() + destination_.buffer().size(),
                .records = destination_.recordsEnded(),
                .quotedValues = destination_.quotedValues()};
    }
    bool stopWithoutRecord();
    bool nonNumeric(std::string_view value);

    // A Source for ReadCommaRecord: the replayed lines, then the source's.
    struct Lines {
        ReformatRun& run;
        bool next(std::string_view& line) { return run.nextLine(line); }
        std::string_view lineEnd() const { return run.lineEnd(); }
    };

    // The rows that give a field, in order, with what the hot path needs at hand; the leading
    // rows that send field k to position k unchanged are only counted (passThrough_).
    struct Step {
        std::size_t position = 0;  // the row (from 0): its own field's mark decides the form
        std::size_t field = 0;     // the entry whose value it takes
        std::size_t row = 0;       // its entry in rows_, when it is not plain
        FormatKind kind = FormatKind::None;
        bool plain = false;  // the value goes out as it is (no text, no changing format)
        // Consecutive rows the step stands for (positions and fields from its own on): more
        // than one only for rows that pass their own field on unchanged.
        std::size_t rows = 1;
        // It sends each of its rows' own fields on unchanged.
        bool passesOwn() const { return plain && kind == FormatKind::None && field == position; }
    };
    std::vector<Row> rows_;  // the rows of the steps that are not plain
    std::vector<Step> steps_;
    std::size_t rowCount_ = 0;     // L
    std::size_t passThrough_ = 0;  // leading rows that send field k to position k unchanged
    core::LineReader& source_;
    core::AppendWriter& destination_;
    RunCallbacks& callbacks_;
    CommaRecord record_;
    PassThroughLine passThroughLine_;
    PassThroughLines passThroughLines_;
    LineFields lineFields_;
    bool allPassThrough_ = false;  // every row that gives a field passes its own on
    KeptLines replay_;
    std::size_t replayed_ = 0;
    bool lastReplayed_ = false;  // the line last given came from replay_
    const core::CommaDialect dialect_;
    std::string merged_;           // the fixed text after merging
    std::string scratch_;          // the formats' working room
    std::size_t recordStart_ = 0;  // where the record being built begins in the buffer
    std::uint64_t records_ = 0;
    std::uint64_t linesRead_ = 0;  // replayed lines included
    std::uint64_t recordLine_ = 0;
    bool stopRequested_ = false;
    bool keepsStarts_ = false;
    core::RecordStart starting_;  // before the line last asked for
    core::RecordStart begun_;     // of the last record whose line was read
    Outcome outcome_ = Outcome::Running;
    core::Error error_;
};

// Opens the run's source for reading and its destination (the work file) for appending as every
// work file is opened (core::openWorkFile); the system's text when either fails.
core::Error openRunFiles(const std::string& sourcePath, const std::string& destinationPath,
                         core::LineReader& source, core::AppendWriter& destination);

}  // namespace quillex::reformat
