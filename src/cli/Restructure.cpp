// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli restructure --spec FILE [--append] SOURCE DEST
//
// Rewrites fixed-width lines in another fixed-width layout.
#include "cli/LayoutCli.h"
#include "convert/fixed/FixedRestructure.h"

namespace quillex::cli {
namespace {

// Registers the restructure subcommand and carries out its run. prepareLayoutRun fills one
// LayoutRunFiles with the layout, the settings and both paths; a converter is built from the
// layout, and driveRun is given the paths and a lambda that makes a run from a reader and a
// writer. A nonzero code from the preparation is returned before the converter is built.
int runRestructure(const Arguments& args);

const Subcommand kRestructure{
    "restructure",
    "fixed-width to another fixed-width layout",
    "--spec=FILE [OPTIONS] SOURCE DEST",
    "Rewrites each fixed-width line of SOURCE. FILE has one output field per line,\n"
    "\"width,flag|start,length\": the characters at start, trimmed of spaces, written in width\n"
    "characters; flag L aligns left, R right with spaces, Z right with zeros. A longer value\n"
    "is written whole.\n",
    withRecordTextOptions(
        {kSpecOption, kAppendOption, kOverwriteOption, kEolOption, kJobsOption, kColumnsOption}),
    runRestructure};

int runRestructure(const Arguments& args) {
    LayoutRunFiles files;
    if (int code =
            prepareLayoutRun(kRestructure, args, convert::LayoutSyntax::Restructuring, files))
        return code;
    // The layout is moved out of files here, so files.layout must not be read afterwards; the
    // settings and paths stay usable below.
    const convert::FixedRestructure convert(std::move(files.layout),
                                            files.settings.encoding.columns());
    // The lambda holds convert by reference, so no run made from it may outlive this function.
    return driveRun(files.settings, files.source, files.destination,
                    [&convert](core::LineReader& source, core::AppendWriter& destination) {
                        return convert::FixedRestructure::makeRun(source, destination, convert);
                    });
}

}  // namespace

QUILLEX_SUBCOMMAND(kRestructure)

}  // namespace quillex::cli
