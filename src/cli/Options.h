// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line's options: one table per subcommand drives the parser, the "Options:" block
// of its --help (and so the man page made from it) and the shell completion.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quillex::cli {

// One command-line option: "--name" (and "-s" when it has a short form), a flag or with a value.
struct Option {
    const char* name;                 // without the dashes: "append"
    char shortName = 0;               // 'a' for "-a"; 0 for none
    const char* valueName = nullptr;  // "N" for "--count N"; null for a flag
    const char* help = "";            // one line for the Options: block
    bool fileValue = false;           // the value names a file (for completion)
    // Values completion offers for a free value (nullptr-terminated), e.g. character sets.
    const char* const* suggestions = nullptr;
};

// Options more than one subcommand has.
inline constexpr Option kAppendOption{
    .name = "append", .shortName = 'a', .help = "append to a DEST that is not empty"};
// Every subcommand that writes a DEST.
inline constexpr Option kOverwriteOption{
    .name = "overwrite",
    .shortName = 'f',
    .help = "replace a DEST that is not empty, once the run has succeeded"};
inline constexpr Option kEolOption{.name = "eol",
                                   .valueName = "crlf|lf",
                                   .help = "the line end written: crlf (the default) or lf"};
inline constexpr Option kSpecOption{.name = "spec",
                                    .shortName = 's',
                                    .valueName = "FILE",
                                    .help = "the layout file (required)",
                                    .fileValue = true};

// Every subcommand that can convert blocks of its source on several processors.
inline constexpr Option kJobsOption{
    .name = "jobs",
    .shortName = 'j',
    .valueName = "N",
    .help = "convert on N processors (auto: all of them), the same bytes as one; default 1"};

// Every subcommand that reads or writes comma-delimited data.
inline constexpr Option kQuotingOption{
    .name = "quoting",
    .valueName = "classic|standard",
    .help = "comma-delimited quoting: classic (the default) or standard (RFC 4180)"};

// What every subcommand understands besides its own options.
inline constexpr Option kHelpOption{
    .name = "help", .shortName = 'h', .help = "show this help and exit"};
inline constexpr Option kVersionOption{.name = "version",
                                       .shortName = 'V',
                                       .help = "show the version and the folders in use, and exit"};
inline constexpr Option kProgressOption{
    .name = "progress", .help = "show the progress line on a terminal even when DEST is it"};
inline constexpr Option kNoProgressOption{.name = "no-progress", .help = "show no progress line"};

// The parsed arguments: flags and values under their long names ("--append", "--count").
struct Arguments {
    std::set<std::string> flags;
    std::map<std::string, std::string> values;
    std::vector<std::string> positional;
    bool help = false;
    bool version = false;
    std::string error;  // set when the arguments could not be parsed
};

// getopt_long conventions: "--name=value" and "--name value", "-n3" and "-n 3", grouped short
// flags, options anywhere among the operands, "--" ends the options, "-" is an operand.
Arguments parseArguments(const std::vector<std::string>& args, const std::vector<Option>& options);
// The "Options:" block of a --help text, one line per option.
std::string optionsHelp(const std::vector<Option>& options);

}  // namespace quillex::cli
