// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli reformat --spec FILE.asc [--quoting=classic|standard] [--append] SOURCE [DEST]
//
// Rebuilds every record of a comma-delimited SOURCE through a reformatter layout file, as the
// reformatter window does after opening SOURCE and the layout and clicking Execute.
#include <optional>
#include <string>
#include <utility>

#include "cli/Cli.h"
#include "core/BlockChoice.h"
#include "core/ProgramDir.h"
#include "core/TextSetup.h"
#include "core/WorkFile.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
#include "reformat/LayoutGrid.h"
#include "reformat/ReformatBlockRun.h"
#include "reformat/ReformatRun.h"
#include "reformat/TempWorkFile.h"

namespace quillex::cli {
namespace {

int runReformat(const Arguments& args);

const Subcommand kReformat{
    "reformat",
    "comma-delimited through a reformatter layout (.asc)",
    "--spec=FILE.asc [OPTIONS] SOURCE [DEST]",
    "Rebuilds each record of the comma-delimited SOURCE as the layout file FILE.asc says: one\n"
    "output field per layout line, from the source field its lineup names (or the field at\n"
    "its own position), or from its fixed text with [n] field references, passed through its\n"
    "format. The first record of SOURCE gives the field count N, as when the source is opened\n"
    "in the reformatter window: layout lines beyond line N + 19 are ignored, and lines 1 to N\n"
    "that the layout does not have keep their own field.\n"
    "Without DEST the records are appended to the work file TEMP.TXT in the work folder (see\n"
    "--version). A DEST or work file that is not empty needs --append.\n"
    "\"Error in\" messages are shown and the run goes on; any other error in the data ends the\n"
    "run with exit status 1, the records before it kept.\n"
    "--quoting=standard reads and writes standard CSV (RFC 4180): a quote inside a quoted field\n"
    "is doubled.\n",
    withTextOptions({{.name = "spec",
                      .shortName = 's',
                      .valueName = "FILE.asc",
                      .help = "the reformatter layout file (required)",
                      .fileValue = true},
                     kQuotingOption,
                     kAppendOption,
                     kOverwriteOption,
                     kEolOption,
                     kColumnsOption,
                     kJobsOption}),
    runReformat};

// The command line answers for the window's dialogs: no stop is ever declined (Ctrl+C ends the
// run between records), messages go to stderr.
struct StderrCallbacks final : reformat::RunCallbacks {
    const reformat::ReformatRun* run = nullptr;
    bool confirmAbort() override { return true; }
    void showMessage(const std::string& text) override {
        dataMessage(run ? run->recordLine() : 0, text);
    }
};

// The reformatter reports a source or work file that cannot be opened with the system's own
// text, as its window does.
int openReformatSource(const std::string& path, core::LineReader& source) {
    if (path == "-") return openSource(path, source);
    nameSource(path);
    if (const core::Error error = source.open(path); error.failed())
        return openingFailed(path, error.text);
    return kSuccess;
}

int openWorkFile(const core::RunSettings& settings, core::AppendWriter& destination) {
    const std::string& path = settings.destination;
    nameDestination(path);
    destination.setLineEnd(settings.lineEnd);
    bool waited = false;
    if (const core::Error error =
            core::openWorkFile(destination, path, waitingForLockMessage(path, waited));
        error.failed())
        return openingFailed(path, error.text);
    return waited ? checkAppend(path, settings.append) : kSuccess;
}

// What the arguments ask for: the run's settings, with the work file as the destination when
// DEST is not given.
struct ReformatRequest {
    core::RunSettings settings;
    std::string specPath;
    bool toWorkFile = false;
};

int readRequest(const Arguments& args, ReformatRequest& request) {
    if (int code = runSettings(kReformat, args, request.settings)) return code;
    const auto spec = args.values.find("--spec");
    if (spec == args.values.end()) return usageError(kReformat, "--spec FILE.asc is required");
    if (args.positional.empty() || args.positional.size() > 2)
        return usageError(kReformat, "expected SOURCE and an optional DEST");
    request.specPath = spec->second;
    // The work file is a destination like any other: checked before anything is opened.
    request.toWorkFile = args.positional.size() == 1;
    if (request.toWorkFile)
        request.settings.destination =
            core::workFilePath(core::programDir(), reformat::kWorkFileName);
    return kSuccess;
}

int openLayoutFile(const std::string& specPath, const core::TextEncoding& encoding,
                   core::LineReader& layoutFile) {
    if (const core::Error error = layoutFile.open(specPath); error.failed()) {
        message(std::string(specPath).append(": ").append(error.text));
        return kUsage;
    }
    core::prepareLayoutText(layoutFile, encoding);
    return kSuccess;
}

// The first record fills the grid; it is read once and handed to the run again. Only its
// shape is kept: a record of millions of fields must not cost a grid row each.
int sampleSource(const core::RunSettings& settings, core::LineReader& source,
                 reformat::SampledShape& sample, bool& empty) {
    empty = source.atEnd() && source.error().ok();
    if (!empty) {
        if (const core::Error error =
                reformat::sampleFirstRecordShape(source, sample, settings.dialect);
            error.failed()) {
            message(std::string(settings.source).append(": ").append(error.text));
            return kUsage;
        }
    }
    source.releaseSpareMemory();  // the first record is kept in sample.lines
    return kSuccess;
}

// The layout's lines as far as the grid for that many fields has rows; the lines after them
// are named, and never read.
int readLayout(core::LineReader& layoutFile, const std::string& specPath,
               const reformat::OpenedGrid& grid, bool emptySource,
               std::vector<reformat::LayoutRow>& layout) {
    const std::size_t fields = grid.fieldCount();
    const std::size_t gridRows = grid.dataRows();
    bool linesLeft = false;
    if (const core::Error error =
            reformat::readLayoutLines(layoutFile, layout, gridRows, &linesLeft);
        error.failed()) {
        message(std::string(specPath).append(": ").append(error.text));
        return kUsage;
    }
    layoutFile.close();
    if (linesLeft && !emptySource) {
        message(std::string("reformat: ")
                    .append(specPath)
                    .append(": lines from ")
                    .append(std::to_string(gridRows + 1))
                    .append(" on ignored: the grid for a source of ")
                    .append(std::to_string(fields))
                    .append(" fields has ")
                    .append(std::to_string(gridRows))
                    .append(" rows"));
    }
    return kSuccess;
}

// A read or write failure is reported by driveRun; the run's own ending comes next, even when
// Ctrl+C was pressed in the same slice.
int runOutcomeCode(const reformat::ReformatRun& run, int driveCode) {
    if (driveCode == kDataStopped) return driveCode;
    switch (run.outcome()) {
        case reformat::ReformatRun::Outcome::Failed:
            dataMessage(run.recordLine(), run.error().text);
            return kDataStopped;
        case reformat::ReformatRun::Outcome::NonNumeric:
            return kDataStopped;
        case reformat::ReformatRun::Outcome::Stopped:
            return kInterrupted;
        default:
            return driveCode;
    }
}

// On many processors: every block's run reads the first record's grid; their messages are
// shown in order, and the error a record ended the run with once the files are closed, as one
// run shows them.
int runInBlocks(const core::RunSettings& settings, const reformat::OpenedGrid& grid,
                const reformat::KeptLines& firstRecord, std::uint64_t firstRecordAt,
                core::LineReader& source, core::AppendWriter& destination) {
    const reformat::GridSnapshot snapshot = grid.snapshot();
    std::optional<std::pair<std::uint64_t, std::string>> failed;
    bool nonNumeric = false;
    core::ParallelRunPlan plan;
    plan.leading = firstRecord.bytes();  // read again by the first block
    plan.firstRecordAt = firstRecordAt;
    plan.note = [&](const core::BlockNote& note, std::uint64_t line) {
        if (note.kind == reformat::kFailedNote) {
            failed.emplace(line, note.text);
            return;
        }
        dataMessage(line, note.text);
        nonNumeric = nonNumeric || note.kind == reformat::kNonNumericNote;
    };
    const int code = driveInBlocks(
        settings, source, destination,
        [&](core::LineReader& from, core::AppendWriter& to) -> std::unique_ptr<core::RecordRun> {
            return std::make_unique<reformat::ReformatBlockRun>(
                snapshot, from, to, settings.dialect, settings.encoding.columns());
        },
        std::move(plan));
    if (code == kDataStopped) return code;
    if (failed) {
        dataMessage(failed->first, failed->second);
        return kDataStopped;
    }
    return nonNumeric ? kDataStopped : code;
}

// Where the run splits its first record, which alone drops a byte order mark: after any blank
// lines, in the bytes read so far. None when they are all blank: such a source takes one job.
std::optional<std::uint64_t> firstRecordAt(const reformat::KeptLines& sampled,
                                           const core::LineReader& source) {
    if (const auto at = reformat::firstRecordStart(sampled.bytes())) return at;
    if (const auto at = reformat::firstRecordStart(source.buffered()))
        return sampled.bytes().size() + *at;
    return std::nullopt;
}

int runReformat(const Arguments& args) {
    ReformatRequest request;
    if (int code = readRequest(args, request)) return code;
    const core::RunSettings& settings = request.settings;
    if (int code = checkFiles(settings)) return code;

    // The layout is opened first, but read only once the source's first record tells how many
    // rows the grid has: lines past them are never used (and a layout may not end).
    core::LineReader layoutFile;
    if (int code = openLayoutFile(request.specPath, settings.encoding, layoutFile)) return code;
    core::LineReader source;
    if (int code = openReformatSource(settings.source, source)) return code;
    if (int code = prepareSource(settings.source, source, settings.encoding)) return code;
    reformat::SampledShape sample;
    bool empty = false;
    if (int code = sampleSource(settings, source, sample, empty)) return code;
    reformat::OpenedGrid grid(sample.fieldCount, std::move(sample.tabbedValues));
    std::vector<reformat::LayoutRow> layout;
    if (int code = readLayout(layoutFile, request.specPath, grid, empty, layout)) return code;
    grid.applyLayout(std::move(layout));

    core::AppendWriter destination;
    // Under --overwrite the work file is replaced as a DEST would be.
    if (int code = request.toWorkFile && !settings.overwrite
                       ? openWorkFile(settings, destination)
                       : openDestination(settings, destination))
        return code;
    prepareDestination(destination, settings.encoding);

    if (core::runsInBlocks(settings, destination))
        if (const auto at = firstRecordAt(sample.lines, source))
            return runInBlocks(settings, grid, sample.lines, *at, source, destination);
    StderrCallbacks callbacks;
    reformat::ReformatRun run(grid.snapshot(), source, destination, callbacks, settings.dialect,
                              settings.encoding.columns());
    callbacks.run = &run;
    run.replayFirst(std::move(sample.lines));
    return runOutcomeCode(run, driveRun(run, source, destination));
}

}  // namespace

QUILLEX_SUBCOMMAND(kReformat)

}  // namespace quillex::cli
