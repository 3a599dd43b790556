// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli tab2csv [--quoting=classic|standard] [--append] SOURCE DEST
//
// Converts tab-separated lines to comma-delimited records, every field in double quotes.
#include "cli/Cli.h"
#include "convert/delimited/TabToComma.h"

namespace quillex::cli {
namespace {

// Registers the tab2csv subcommand and runs it. runSettings reads the options first, and a refused
// one returns its code before any conversion starts; runSourceToDestination then receives the
// settings and a lambda that makes the tab-to-comma run.
int runTab2Csv(const Arguments& args);

const Subcommand kTab2Csv{
    "tab2csv",
    "tab-separated to comma-delimited",
    "[OPTIONS] SOURCE DEST",
    "Writes each tab-separated line of SOURCE as a comma-delimited record, every field in\n"
    "double quotes; a tab that ends the line adds no empty field.\n"
    "With --quoting=standard a quote inside a field is written doubled.\n",
    withTextOptions({kQuotingOption, kAppendOption, kOverwriteOption, kEolOption, kJobsOption}),
    runTab2Csv};

int runTab2Csv(const Arguments& args) {
    core::RunSettings settings;
    if (int code = runSettings(kTab2Csv, args, settings)) return code;
    // The lambda captures nothing: the quoting dialect reaches it through the settings it is
    // passed. Its auto parameters let it take whatever source and destination types it is called
    // with.
    return runSourceToDestination(
        kTab2Csv, args, settings,
        [](auto& source, auto& destination, const core::RunSettings& run) {
            return convert::makeTabToCommaRun(source, destination, run.dialect);
        });
}

}  // namespace

QUILLEX_SUBCOMMAND(kTab2Csv)

}  // namespace quillex::cli
