// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli csv2html [--quoting=classic|standard] [--append] SOURCE DEST
//
// Writes each comma-delimited record of SOURCE as the row of an HTML table.
#include "cli/Cli.h"
#include "convert/delimited/CommaToHtml.h"

namespace quillex::cli {
namespace {

// Declared ahead because the table entry and the function refer to each other.
int runCsv2Html(const Arguments& args);

// The escape option has neither a short name nor a value name, which makes it a plain flag; shell
// completion offers it by its long name alone.
const Subcommand kCsv2Html{
    "csv2html",
    "comma-delimited to HTML table rows",
    "[OPTIONS] SOURCE DEST",
    "Writes each comma-delimited record of SOURCE as an HTML table row: \"<TR>\", a line of\n"
    "<TD>field</TD> cells after a tab, \"</TR>\", each on its own line. A field that begins with\n"
    "a double quote runs to a quote followed by a comma or ending the line, and may go on over\n"
    "line ends. Field text is copied unescaped; with --escape-html & < > \" are written as\n"
    "&amp; &lt; &gt; &quot;, for rows bound for a page from data not to be trusted.\n"
    "--quoting=standard reads standard CSV (RFC 4180): \"\" inside a quoted field is one quote.\n",
    withTextOptions(
        {kQuotingOption,
         {.name = "escape-html", .help = "write & < > \" in fields as character references"},
         kAppendOption,
         kOverwriteOption,
         kEolOption,
         kJobsOption}),
    runCsv2Html};

int runCsv2Html(const Arguments& args) {
    core::RunSettings settings;
    // Must come before the run is set up, since the quoting dialect and the escaping are read from
    // these settings. A nonzero code is returned as the exit code.
    if (int code = runSettings(kCsv2Html, args, settings)) return code;
    return runSourceToDestination(
        kCsv2Html, args, settings,
        [](auto& source, auto& destination, const core::RunSettings& run) {
            // Both choices come from the settings handed to the factory, so the lambda captures
            // nothing and can be called again for another pair of reader and writer.
            return convert::makeCommaToHtmlRun(source, destination, run.dialect, run.escapeHtml);
        });
}

}  // namespace

QUILLEX_SUBCOMMAND(kCsv2Html)

}  // namespace quillex::cli
