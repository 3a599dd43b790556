// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli csv2list [--no-compress] [--quoting=classic|standard] [--append] SOURCE DEST
//
// Lists each field of the comma-delimited records of SOURCE on a line of its own, an empty
// line after each record; empty fields are left out unless --no-compress is given.
#include "cli/Cli.h"
#include "convert/delimited/CommaToList.h"

namespace quillex::cli {
namespace {

int runCsv2List(const Arguments& args);

const Subcommand kCsv2List{
    "csv2list",
    "comma-delimited to a vertical listing",
    "[OPTIONS] SOURCE DEST",
    "Writes every field of each comma-delimited record of SOURCE on a line of its own and an\n"
    "empty line after the record. Each source line loses its leading and trailing spaces\n"
    "before it is split. Empty fields are left out (a record without any field writes\n"
    "nothing); --no-compress lists them as empty lines.\n"
    "--quoting=standard reads standard CSV (RFC 4180): \"\" inside a quoted field is one quote.\n",
    withTextOptions({{.name = "no-compress", .help = "list empty fields as empty lines"},
                     kQuotingOption,
                     kAppendOption,
                     kOverwriteOption,
                     kEolOption,
                     kJobsOption}),
    runCsv2List};

int runCsv2List(const Arguments& args) {
    core::RunSettings settings;
    if (int code = runSettings(kCsv2List, args, settings)) return code;
    const bool compress = args.flags.count("--no-compress") == 0;
    return runSourceToDestination(
        kCsv2List, args, settings,
        [compress](auto& source, auto& destination, const core::RunSettings& run) {
            return convert::makeCommaToListRun(source, destination, compress,
                                               convert::ListStep::Record, run.dialect);
        },
        convert::kCommaToListOpenOrder, kBothFilesText);
}

}  // namespace

QUILLEX_SUBCOMMAND(kCsv2List)

}  // namespace quillex::cli
