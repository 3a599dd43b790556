// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli fixed2csv --spec FILE [--quoting=classic|standard] [--append] SOURCE DEST
//
// Converts fixed-width lines to comma-delimited records by an extraction layout.
#include "cli/LayoutCli.h"
#include "convert/fixed/FixedToComma.h"

namespace quillex::cli {
namespace {

// Describes one subcommand and runs it: each line of SOURCE is cut up by a field layout and
// written to DEST as a comma-delimited record. The handler is declared ahead of its table entry
// because each needs the other: the entry stores the handler, and the handler passes the entry on
// for argument checks. One LayoutRunFiles carries everything prepareLayoutRun has read and opened
// on to the conversion.
int runFixed2Csv(const Arguments& args);

const Subcommand kFixed2Csv{
    "fixed2csv",
    "fixed-width to comma-delimited",
    "--spec=FILE [OPTIONS] SOURCE DEST",
    "Writes each fixed-width line of SOURCE as a comma-delimited record. FILE has one field\n"
    "per line, \"start,length\", with N as the line's last character for a numeric field:\n"
    "numeric fields are written bare, the others in double quotes, all trimmed of spaces.\n"
    "With --quoting=standard a numeric field holding a comma or a quote is quoted too.\n",
    withRecordTextOptions({kSpecOption, kQuotingOption, kAppendOption, kOverwriteOption, kEolOption,
                           kJobsOption, kColumnsOption}),
    runFixed2Csv};

int runFixed2Csv(const Arguments& args) {
    LayoutRunFiles files;
    if (int code = prepareLayoutRun(kFixed2Csv, args, convert::LayoutSyntax::Extraction, files))
        return code;
    // The layout is moved out here, so files.layout must not be read afterwards; the settings and
    // both open files are still needed below.
    const convert::FixedToComma convert(std::move(files.layout), files.settings.dialect,
                                        files.settings.encoding.columns());
    return driveRun(files.settings, files.source, files.destination,
                    [&convert](core::LineReader& source, core::AppendWriter& destination) {
                        return std::make_unique<core::LineByLineRun<convert::FixedToComma>>(
                            source, destination, convert);
                    });
}

}  // namespace

QUILLEX_SUBCOMMAND(kFixed2Csv)

}  // namespace quillex::cli
