// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli combine-records --count N [--append] SOURCE DEST
//
// Joins every N lines of SOURCE into one record, separated by commas; a last, shorter group is
// written as it is. The first read or write failure ends the run.
#include "convert/delimited/CombineRecords.h"

#include <charconv>

#include "cli/Cli.h"

namespace quillex::cli {
namespace {

int runCombineRecords(const Arguments& args);

const Subcommand kCombineRecords{
    "combine-records",
    "every N lines joined into one record",
    "--count=N [OPTIONS] SOURCE DEST",
    "Joins every N consecutive lines of SOURCE (N a whole number of at least 1) into one\n"
    "record, the lines separated by single commas, nothing added or removed. A last group\n"
    "with fewer lines is written as it is; with N = 1 DEST gets a copy of the lines.\n",
    withTextOptions({{.name = "count",
                      .shortName = 'n',
                      .valueName = "N",
                      .help = "how many lines make one record, at least 1 (required)"},
                     kAppendOption,
                     kOverwriteOption,
                     kEolOption,
                     kJobsOption}),
    runCombineRecords};

// A whole number of at least 1, digits only; 0 otherwise.
std::uint64_t parseCount(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return 0;
    return value;
}

int runCombineRecords(const Arguments& args) {
    const auto given = args.values.find("--count");
    if (given == args.values.end()) return usageError(kCombineRecords, "--count N is required");
    const std::uint64_t count = parseCount(given->second);
    if (count == 0) {
        message(
            "combine-records: the number of records to combine must be a whole number of "
            "at least 1, not '" +
            given->second + "'");
        return kUsage;
    }
    core::RunSettings settings;
    if (int code = runSettings(kCombineRecords, args, settings)) return code;
    return runSourceToDestination(
        kCombineRecords, args, settings,
        [count](auto& source, auto& destination, const core::RunSettings&) {
            return std::make_unique<convert::CombineRecordsRun>(source, destination, count);
        },
        convert::kCombineRecordsOpenOrder, kFrameTexts, {}, count);
}

}  // namespace

QUILLEX_SUBCOMMAND(kCombineRecords)

}  // namespace quillex::cli
