// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli misc2csv --delimiter TEXT [--quoting=classic|standard] [--append] SOURCE DEST
//
// Converts lines separated by a chosen delimiter to comma-delimited records, the whole line in
// double quotes with every delimiter turned into ",". Asks no questions: a delimiter with
// spaces is used as given.
#include "cli/Cli.h"
#include "convert/delimited/DelimiterToComma.h"

namespace quillex::cli {
namespace {

int runMisc2Csv(const Arguments& args);

const Subcommand kMisc2Csv{
    "misc2csv",
    "lines with any delimiter to comma-delimited",
    "--delimiter=TEXT [OPTIONS] SOURCE DEST",
    "Writes each line of SOURCE as one comma-delimited record: the line in double quotes,\n"
    "every occurrence of TEXT (one or more characters; exactly \"Tab\" is the tab character)\n"
    "replaced by \",\". An empty line gives \"\"; an empty field at either end is kept.\n"
    "A delimiter with spaces is used as given.\n"
    "With --quoting=standard a quote of the line is written doubled.\n",
    withTextOptions({{.name = "delimiter",
                      .shortName = 'd',
                      .valueName = "TEXT",
                      .help = "the delimiter, one or more characters; Tab for a tab (required)"},
                     kQuotingOption,
                     kAppendOption,
                     kOverwriteOption,
                     kEolOption,
                     kJobsOption}),
    runMisc2Csv};

int runMisc2Csv(const Arguments& args) {
    core::RunSettings settings;
    if (int code = runSettings(kMisc2Csv, args, settings)) return code;
    const auto given = args.values.find("--delimiter");
    if (given == args.values.end()) return usageError(kMisc2Csv, "--delimiter TEXT is required");
    const std::string delimiter = convert::delimiterFromText(given->second);
    // The window checks its delimiter after its file fields and the append question.
    const auto checkDelimiter = [&given] {
        if (!given->second.empty()) return kSuccess;
        message("Please specify the delimiter character(s).");
        return kUsage;
    };
    return runSourceToDestination(
        kMisc2Csv, args, settings,
        [&](auto& source, auto& destination, const core::RunSettings& run) {
            return convert::makeDelimiterToCommaRun(source, destination, delimiter, run.dialect);
        },
        OpenOrder::SourceFirst, kFrameTexts, checkDelimiter);
}

}  // namespace

QUILLEX_SUBCOMMAND(kMisc2Csv)

}  // namespace quillex::cli
