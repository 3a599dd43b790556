// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli: the command-line twin of the desktop program's conversion methods.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Batch.h"
#include "cli/Cli.h"
#include "cli/Completion.h"
#include "cli/HelpFooter.h"
#include "cli/Progress.h"
#include "core/NearestName.h"
#include "core/StandardDescriptors.h"
#include "core/Version.h"
#include "core/VersionReport.h"

namespace {

using namespace quillex::cli;

// Printed in two places: at the head of the full help on standard output, and on standard error
// when no argument is given. Both put more text straight after it, so it has to end in a newline.
constexpr char kToolUsage[] = "Usage: quillex-cli METHOD [OPTIONS] SOURCE DEST\n";

// One list feeds the parser, the help and the completion script, so an option added here shows up
// in all three. It still needs its own branch in runToolOptions, or a command line with it alone
// ends at "expected a METHOD".
const std::vector<Option>& toolOptions() {
    static const std::vector<Option> options{
        kHelpOption,
        kVersionOption,
        {.name = "completion",
         .valueName = "bash|zsh",
         .help = "print the completion script for that shell"},
    };
    return options;
}

// Gathers the whole help in one string and writes it with a single call. The method and option
// lists come from the tables the parser and the lookup use, so they follow those tables without an
// edit here.
void printToolHelp() {
    std::string text = kToolUsage;
    text +=
        "Converts a text data file from one record layout into another, with the same\n"
        "output, byte for byte, as the Quillex desktop program. \"quillex-cli METHOD --help\"\n"
        "shows a method's own options.\n\n"
        "Methods:\n";
    for (const Subcommand& sub : subcommands()) {
        const std::string name = sub.name;
        // Summaries line up because names are padded to 18 columns: "tab2csv" has 7 characters and
        // gets 11 spaces. A name of 18 or more gets one space; without that test the unsigned
        // subtraction would wrap to a huge count.
        text += "  " + name + std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') +
                sub.summary + "\n";
    }
    text.append("\n").append(optionsHelp(toolOptions()));
    // Fixed text, tied to no table: a change to the exit statuses, the quoting rules or the
    // environment variables must be made here by hand.
    text +=
        "\n"
        "- as SOURCE reads standard input, as DEST writes standard output. A DEST that is not\n"
        "empty is refused unless --append (-a) is given. \"--\" ends the options.\n\n"
        "Messages about the data name the source and the line where the record starts.\n"
        "On a terminal, a progress line shows how far the run has come.\n\n"
        "Quoting (--quoting, on every method that reads or writes comma-delimited data):\n"
        "  classic   the default: a quoted field runs to a quote followed by a comma, and a\n"
        "            quote inside a value is written as it is:  say \"hi\"  ->  \"say \"hi\"\"\n"
        "  standard  RFC 4180, as spreadsheets read it: a quote inside quotes is doubled and\n"
        "            a quoted field may hold line breaks:  say \"hi\"  ->  \"say \"\"hi\"\"\"\n\n"
        "Exit status:\n"
        "  0    success\n"
        "  1    the data stopped the run part-way; the records before it are kept\n"
        "  2    bad usage, or input that stopped the run before anything was written\n"
        "  130  interrupted with Ctrl+C, after flushing what was converted\n"
        "  143  terminated (SIGTERM), after flushing what was converted\n"
        "  129  hung up (SIGHUP), after flushing what was converted\n"
        "A stopped or failed run leaves a destination file with its old bytes followed by\n"
        "whole records (a kill -9 or a power loss may leave the last one cut short).\n"
        "A line may be up to 2 GiB long; a longer one, or a record that does\n"
        "not fit in memory, stops the run with \"Out of memory\" (1, or 2 when nothing was\n"
        "written).\n\n"
        "Environment:\n"
        "  QUILLEX_HOME   the folder of the work files (TEMP.TXT, WORKFILE.TXT); by default\n"
        "                 the program's folder, or ~/.local/share/quillex for an installed copy\n"
        "  XDG_DATA_HOME  the base of that default folder (~/.local/share when unset)\n\n"
        "Examples:\n"
        "  quillex-cli tab2csv people.tsv people.csv\n"
        "  quillex-cli fixed2csv -s layout.txt --append ledger.txt ledger.csv\n"
        "  quillex-cli combine-records --count=3 - - < labels.txt > records.csv\n";
    text += faultsLine(quillex::core::kFaultsUrl);
    std::fputs(text.c_str(), stdout);
}

// Tool-level options: those before any method.
int runToolOptions(const std::vector<std::string>& args) {
    const Arguments parsed = parseArguments(args, toolOptions());
    // An error is looked at before any request, so a bad option next to --help gives the usage
    // error and not the help. After that, help wins over version, and version over completion.
    if (!parsed.error.empty()) {
        message(parsed.error + " (see: quillex-cli --help)");
        return kUsage;
    }
    if (parsed.help) {
        printToolHelp();
        return kSuccess;
    }
    if (parsed.version) {
        std::fputs(quillex::core::versionReport("quillex-cli", false).c_str(), stdout);
        return kSuccess;
    }
    // Values are keyed by the option as typed, dashes included, though the table declares the name
    // without them.
    if (const auto shell = parsed.values.find("--completion"); shell != parsed.values.end()) {
        const std::string script = completionScript(shell->second, toolOptions());
        // An empty script means the shell is not supported. It is tested before anything is
        // printed, so standard output, often redirected to a file, gets nothing.
        if (script.empty()) {
            message("no completion for shell '" + shell->second + "' (bash or zsh)");
            return kUsage;
        }
        std::fputs(script.c_str(), stdout);
        return kSuccess;
    }
    message("expected a METHOD (see: quillex-cli --help)");
    return kUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
    quillex::core::ensureStandardDescriptors();
    quillex::core::ignoreFileSizeSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fprintf(stderr, "%sTry 'quillex-cli --help' for more information.\n", kToolUsage);
        return kUsage;
    }
    // The size test lets a lone "-" through to the method lookup, while "--help" or "-x" goes to
    // the tool's own options.
    if (args[0].size() > 1 && args[0][0] == '-') return runToolOptions(args);
    const Subcommand* sub = findSubcommand(args[0]);
    if (!sub) {
        // These views borrow the names and copy none of them; they are needed only for the search
        // below.
        std::vector<std::string_view> names;
        for (const Subcommand& known : subcommands()) names.emplace_back(known.name);
        const std::string near = quillex::core::nearestName(args[0], names);
        if (near.empty())
            message("unknown method '" + args[0] + "' (see: quillex-cli --help)");
        else
            message("'" + args[0] + "' is not a method; did you mean '" + near + "'?");
        return kUsage;
    }
    // The method's name is left out, so the parser sees just what follows it: for "tab2csv a b",
    // the two operands.
    const Arguments parsed =
        parseArguments(std::vector<std::string>(args.begin() + 1, args.end()), allOptions(*sub));
    if (!parsed.error.empty()) return usageError(*sub, parsed.error);
    if (parsed.help) {
        std::fputs(helpText(*sub).c_str(), stdout);
        return kSuccess;
    }
    if (parsed.version) {
        std::fputs(quillex::core::versionReport("quillex-cli", false).c_str(), stdout);
        return kSuccess;
    }
    // With both flags given, --no-progress wins; with neither, the mode is left as it was.
    if (parsed.flags.count("--no-progress"))
        Progress::setMode(Progress::Mode::Never);
    else if (parsed.flags.count("--progress"))
        Progress::setMode(Progress::Mode::Always);
    // Placed after every early return, so only a real run gets here, and before runMethod, so it
    // is in force from the run's first read.
    watchStopSignals();
    try {
        return runMethod(*sub, parsed);
    } catch (const std::bad_alloc&) {
        // Runs catch this themselves (the records before it kept); what is left is reading
        // the layout or the first record, before anything was written.
        message("Out of memory");
        // The same status as bad usage, matching the help's entry for input that stops a run
        // before anything is written.
        return kUsage;
    }
}
