// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli csv2fixed --spec FILE [--quoting=classic|standard] [--append] SOURCE DEST
//
// Converts comma-delimited records to fixed-width lines by a layout. The first fault ends the
// run (exit 1) with the records before it kept.
#include <optional>
#include <string>
#include <utility>

#include "cli/LayoutCli.h"
#include "convert/fixed/CommaToFixed.h"
#include "core/BlockChoice.h"

namespace quillex::cli {
namespace {

// Declared ahead because the table entry below points to the function, while the function names
// the entry when it prepares the run.
int runCsv2Fixed(const Arguments& args);

const Subcommand kCsv2Fixed{
    "csv2fixed",
    "comma-delimited to fixed-width",
    "--spec=FILE [OPTIONS] SOURCE DEST",
    "Writes each comma-delimited record of SOURCE as a fixed-width line. FILE has one line\n"
    "per field, \"width,flag\": the field is cut or filled to width characters; flag L aligns\n"
    "left, R right with spaces, Z right with zeros. A record with more fields than FILE has\n"
    "lines stops the run (\"Incompatible field count.\", exit 1).\n"
    "--quoting=standard reads standard CSV (RFC 4180): \"\" inside a quoted field is one quote.\n",
    withTextOptions({kSpecOption, kQuotingOption, kAppendOption, kOverwriteOption, kEolOption,
                     kJobsOption, kColumnsOption}),
    runCsv2Fixed};

int runCsv2Fixed(const Arguments& args) {
    LayoutRunFiles files;
    // Fills files with the settings, the layout and both open files; any nonzero code is already
    // the exit code.
    if (int code = prepareLayoutRun(kCsv2Fixed, args, convert::LayoutSyntax::Layout, files,
                                    convert::kCommaToFixedOpenOrder))
        return code;
    const core::RunSettings& settings = files.settings;
    if (!core::runsInBlocks(settings, files.destination)) {
        // The layout can be moved, as this branch returns without using it again. The factory
        // further down must not do so: it may be called once per block, and later blocks would
        // find the layout emptied.
        convert::CommaToFixedRun run(files.source, files.destination, std::move(files.layout),
                                     settings.dialect, settings.encoding.columns());
        const int code = driveRun(run, files.source, files.destination);
        // driveRun knows nothing of faults in the records and reports success for them. A stop or
        // a failed read or write has its own message and code, which take precedence over a fault.
        if (code == kSuccess && run.fault() != convert::CommaToFixedRun::Fault::None) {
            dataMessage(run.recordLine(), run.faultText());
            return kDataStopped;
        }
        return code;
    }
    // A fault in the records ends the run: named once the files are closed, as one pass does.
    std::optional<std::pair<std::uint64_t, std::string>> fault;
    // The plan is built here, rather than left to the driveRun overload that chooses blocks
    // itself, because that one sets no note callback and the fault would go unreported.
    // driveInBlocks fills in the number of jobs.
    core::ParallelRunPlan plan;
    plan.note = [&fault](const core::BlockNote& note, std::uint64_t line) {
        fault.emplace(line, note.text);
    };
    const int code = driveInBlocks(
        settings, files.source, files.destination,
        [&files](core::LineReader& source, core::AppendWriter& destination) {
            return std::make_unique<convert::CommaToFixedRun>(source, destination, files.layout,
                                                              files.settings.dialect,
                                                              files.settings.encoding.columns());
        },
        std::move(plan));
    // Same precedence as in the single pass, so both ways end with kDataStopped for a faulty
    // record.
    if (code == kSuccess && fault) {
        dataMessage(fault->first, fault->second);
        return kDataStopped;
    }
    return code;
}

}  // namespace

QUILLEX_SUBCOMMAND(kCsv2Fixed)

}  // namespace quillex::cli
