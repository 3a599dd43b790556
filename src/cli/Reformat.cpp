// quillex-cli reformat --spec FILE.asc [--quoting=classic|standard] [--append] SOURCE [DEST]
//
// Rebuilds every record of a comma-delimited SOURCE through a reformatter layout file, as the
// reformatter window does after opening SOURCE and the layout and clicking Execute.
#include <string>

#include "cli/Cli.h"
#include "core/ProgramDir.h"
#include "core/WorkFile.h"
#include "reformat/AscLayoutFile.h"
#include "reformat/CommaRecordReader.h"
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
     kAppendOption}),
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
    if (const core::Error error = source.open(path); error.failed()) {
        if (interrupted()) return stoppedWhileOpening();
        message(std::string(path).append(": ").append(error.text));
        return kUsage;
    }
    return kSuccess;
}

int openWorkFile(const std::string& path, core::AppendWriter& destination, bool append) {
    nameDestination(path);
    bool waited = false;
    if (const core::Error error =
            core::openWorkFile(destination, path, waitingForLockMessage(path, waited));
        error.failed()) {
        if (interrupted()) return stoppedWhileOpening();
        message(std::string(path).append(": ").append(error.text));
        return kUsage;
    }
    return waited ? checkAppend(path, append) : kSuccess;
}

int runReformat(const Arguments& args) {
    core::CommaDialect dialect;
    if (std::string error; !commaDialect(args, dialect, error)) return usageError(kReformat, error);
    core::TextEncoding encoding;
    if (std::string error; !textEncoding(args, encoding, error))
        return usageError(kReformat, error);
    const auto spec = args.values.find("--spec");
    if (spec == args.values.end()) return usageError(kReformat, "--spec FILE.asc is required");
    if (args.positional.empty() || args.positional.size() > 2)
        return usageError(kReformat, "expected SOURCE and an optional DEST");
    const std::string& specPath = spec->second;
    const std::string& sourcePath = args.positional[0];
    // The work file is a destination like any other: checked before anything is opened.
    const bool toWorkFile = args.positional.size() == 1;
    const std::string destinationPath =
        toWorkFile ? core::workFilePath(core::programDir(), reformat::kWorkFileName)
                   : args.positional[1];
    const bool append = args.flags.count("--append") > 0;
    if (int code = checkFiles(sourcePath, destinationPath, append)) return code;

    // The layout is opened first, but read only once the source's first record tells how many
    // rows the grid has: lines past them are never used (and a layout may not end).
    core::LineReader layoutFile;
    if (const core::Error error = layoutFile.open(specPath); error.failed()) {
        message(std::string(specPath).append(": ").append(error.text));
        return kUsage;
    }
    core::LineReader source;
    if (int code = openReformatSource(sourcePath, source)) return code;
    if (int code = prepareSource(sourcePath, source, encoding)) return code;

    // The first record fills the grid; it is read once and handed to the run again. Only its
    // shape is kept: a record of millions of fields must not cost a grid row each.
    reformat::SampledShape sample;
    const bool empty = source.atEnd() && source.error().ok();
    if (!empty) {
        if (const core::Error error = reformat::sampleFirstRecordShape(source, sample, dialect);
            error.failed()) {
            message(std::string(sourcePath).append(": ").append(error.text));
            return kUsage;
        }
    }
    source.releaseSpareMemory();  // the first record is kept in sample.lines
    const std::size_t fields = sample.fieldCount;
    const std::size_t gridRows = fields + reformat::kSpareRows;
    std::vector<reformat::LayoutRow> layout;
    bool linesLeft = false;
    if (const core::Error error =
            reformat::readLayoutLines(layoutFile, layout, gridRows, &linesLeft);
        error.failed()) {
        message(std::string(specPath).append(": ").append(error.text));
        return kUsage;
    }
    layoutFile.close();
    if (linesLeft && !empty) {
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
    // The grid as opening the source and then the layout leaves it (sampledLayoutRows, then
    // applyLayout), row by row: a layout line, else the sampled row of the field (its lineup
    // names its own field, unless a TAB in the value carries into the other cells), else a
    // spare empty row. Rows in use as takeSnapshot counts them.
    std::size_t rowsInUse = fields;
    for (std::size_t k = fields; k < layout.size(); ++k)
        if (!layout[k].lineup.empty() || !layout[k].text.empty()) rowsInUse = k + 1;
    std::size_t nextTabbed = 0;
    const auto gridRow = [&](std::size_t k) -> reformat::LayoutRow {
        if (k < layout.size()) return layout[k];
        if (k >= fields) return {};
        while (nextTabbed < sample.tabbedValues.size() && sample.tabbedValues[nextTabbed].first < k)
            ++nextTabbed;
        if (nextTabbed < sample.tabbedValues.size() && sample.tabbedValues[nextTabbed].first == k) {
            std::vector<std::string> cells =
                reformat::sampledRowCells(k + 1, sample.tabbedValues[nextTabbed].second);
            return {std::move(cells[2]), std::move(cells[3]), std::move(cells[4])};
        }
        return {std::to_string(k + 1), {}, {}};
    };

    core::AppendWriter destination;
    if (int code = toWorkFile ? openWorkFile(destinationPath, destination, append)
                              : openDestination(destinationPath, destination, append))
        return code;
    prepareDestination(destination, encoding);

    StderrCallbacks callbacks;
    reformat::ReformatRun run(rowsInUse, gridRow, source, destination, callbacks, dialect);
    callbacks.run = &run;
    run.replayFirst(std::move(sample.lines));
    // A read or write failure is reported by driveRun; the run's own ending comes next, even
    // when Ctrl+C was pressed in the same slice.
    const int code = driveRun(run, source, destination);
    if (code == kDataStopped) return code;
    switch (run.outcome()) {
        case reformat::ReformatRun::Outcome::Failed:
            dataMessage(run.recordLine(), run.error().text);
            return kDataStopped;
        case reformat::ReformatRun::Outcome::NonNumeric:
            return kDataStopped;
        case reformat::ReformatRun::Outcome::Stopped:
            return kInterrupted;
        default:
            return code;
    }
}

}  // namespace

QUILLEX_SUBCOMMAND(kReformat)

}  // namespace quillex::cli
