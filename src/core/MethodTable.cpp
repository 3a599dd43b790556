// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MethodTable.h"

namespace quillex::core {
namespace {

// The order of the rows is the Methods menu's, and so the order of quillex-cli --help and of
// the sections in the help file: BuildHelp.cmake places each section where its file's quoted
// name first appears in this file, so a help file is named nowhere else here.
constexpr Method kMethods[] = {
    {.window = "Asciiform",
     .engine = "reformat::ReformatRun",
     .command = "reformat",
     .menuItem = "mnuReformat",
     .caption = "&Reformat Comma-Delimited ",
     .helpAnchor = "reformat-window",
     .helpFiles = {"methods/reformat-window.html", "methods/reformat.html"},
     .extension = ".txt",
     .runsInBlocks = true,
     .windowKeepsOnePass = true},
    {.window = "Fixedwform",
     .engine = "convert::FixedToComma",
     .command = "fixed2csv",
     .menuItem = "mnuFixedLength",
     .caption = "&Fixed Width Files to Comma-Delimited",
     .helpAnchor = "fixed2csv",
     .helpFiles = {"methods/fixed2csv.html", nullptr},
     .extension = ".csv",
     .runsInBlocks = true},
    {.window = "Conv2fix",
     .engine = "convert::CommaToFixedRun",
     .command = "csv2fixed",
     .menuItem = "mnuComma",
     .caption = "&Comma-Delimited to Fixed Width",
     .helpAnchor = "csv2fixed",
     .helpFiles = {"methods/csv2fixed.html", nullptr},
     .extension = ".txt",
     .runsInBlocks = true},
    {.window = "FW_restr",
     .engine = "convert::FixedRestructure",
     .command = "restructure",
     .menuItem = "mnuFixedrestruct",
     .caption = "Fixed-Width Restr&ucturing",
     .helpAnchor = "restructure",
     .helpFiles = {"methods/restructure.html", nullptr},
     .extension = ".txt",
     .runsInBlocks = true},
    {.window = "Verticalform",
     .engine = "convert::makeCommaToListRun",
     .command = "csv2list",
     .menuItem = "mnuVertical",
     .caption = "Comma-Delimited to &Vertical Listing",
     .helpAnchor = "vertical",
     .helpFiles = {"methods/csv2list.html", nullptr},
     .extension = ".txt",
     .runsInBlocks = true},
    {.window = "Tabform",
     .engine = "convert::makeTabToCommaRun",
     .command = "tab2csv",
     .menuItem = "mnuTabconversion",
     .caption = "&Tab-Separated to Comma-Delimited",
     .helpAnchor = "tab",
     .helpFiles = {"methods/tab2csv.html", nullptr},
     .extension = ".csv",
     .runsInBlocks = true},
    // The builder edits a text file in place: no conversion, so no subcommand.
    {.window = "Fixedtxt",
     .engine = "convert::readWholeFile + convert::saveDocument",
     .command = nullptr,
     .menuItem = "mnuFixedBuilder",
     .caption = "Fixed Width File &Builder",
     .helpAnchor = "builder",
     .helpFiles = {"methods/builder.html", nullptr},
     .extension = ".txt"},
    {.window = "Misccon",
     .engine = "convert::DelimiterToComma",
     .command = "misc2csv",
     .menuItem = "mnuMisc",
     .caption = "&Miscellaneous to Comma-Delimited",
     .helpAnchor = "misc",
     .helpFiles = {"methods/misc2csv.html", nullptr},
     .extension = ".csv",
     .runsInBlocks = true},
    {.window = "Combrecords",
     .engine = "convert::CombineRecordsRun",
     .command = "combine-records",
     .menuItem = "mnuCombRecords",
     .caption = "Combine R&ecords",
     .helpAnchor = "combrecords",
     .helpFiles = {"methods/combine-records.html", nullptr},
     .extension = ".csv",
     .runsInBlocks = true},
    {.window = "HTMLform",
     .engine = "convert::makeCommaToHtmlRun",
     .command = "csv2html",
     .menuItem = "mnuHTML",
     .caption = "&HTML Table Tags",
     .helpAnchor = "html",
     .helpFiles = {"methods/csv2html.html", nullptr},
     .extension = ".htm",
     .runsInBlocks = true},
    // The work file holds whatever files were appended to it: no extension of its own.
    {.window = "Combine",
     .engine = "convert::appendFileTo",
     .command = "combine-files",
     .menuItem = "mnuCombine",
     .caption = "C&ombine Files",
     .helpAnchor = "combine",
     .helpFiles = {"methods/combine-files.html", nullptr},
     .extension = ""},
};

}  // namespace

// The span looks straight at the static table, so it and the addresses of its rows stay valid for
// the whole run. It has eleven rows, and the one for the builder is among them though its command
// is nullptr, so code that walks the span must test command before using it as text.
std::span<const Method> methods() {
    return kMethods;
}

// Compares the whole name, case included, and returns the address of the table's own row, which
// the caller does not own. A name that no row has, the empty one included, gives nullptr. Every
// row has a window, so no null test is needed here, unlike in methodOfCommand; a row added without
// one would break this loop.
const Method* methodOfWindow(std::string_view window) {
    for (const Method& method : kMethods)
        if (window == method.window) return &method;
    return nullptr;
}

const Method* methodOfCommand(std::string_view command) {
    // The null test has to come first: comparing a string_view with a null const char* would read
    // through the null pointer. A search for "csv2html" passes the builder's row on its way, so
    // this happens in ordinary use and not only for unknown names.
    for (const Method& method : kMethods)
        if (method.command && command == method.command) return &method;
    return nullptr;
}

// The rank counts table rows, not subcommands: "reformat" gives 0 and "tab2csv" 5, but "misc2csv"
// gives 7, since the builder's row takes 6. Unknown names all share rank 11, so a sort by rank
// alone leaves their order among themselves open.
std::size_t commandRank(std::string_view command) {
    const Method* method = methodOfCommand(command);
    // The subtraction is defined only because methodOfCommand returns a pointer into kMethods
    // itself; were it to return the address of a copy, the row number would be meaningless.
    return method ? std::size_t(method - kMethods) : std::size(kMethods);
}

}  // namespace quillex::core
