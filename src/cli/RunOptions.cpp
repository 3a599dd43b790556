// SPDX-License-Identifier: GPL-3.0-or-later
// The options every run shares, read into the run's settings in one place.
#include <charconv>

#include "cli/Cli.h"
#include "cli/TextEncodingCli.h"
#include "core/BlockChoice.h"

namespace quillex::cli {
namespace {

using core::kMostJobs;

// Turns parsed command-line arguments into one RunSettings value. runSettings clears the settings,
// takes the paths and --append, then lets readWritingOptions, readJobs, the quoting lookup and
// textEncoding each fill their part. An option that is not given leaves the default from the
// clearing in place, and the first one refused ends the reading with the code of its usage error.
int readJobs(const Subcommand& self, const Arguments& args, core::RunSettings& settings) {
    const auto given = args.values.find(std::string("--") + kJobsOption.name);
    if (given == args.values.end()) return kSuccess;
    const std::string& text = given->second;
    if (text == "auto") {
        settings.jobs = core::processorCount();
        return kSuccess;
    }
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing has to reach the end of the text: "8x" yields 8 but stops at the x and is refused. A
    // sign or a leading space stops it at once, and a number too large for unsigned sets error.
    if (text.empty() || error != std::errc() || stop != end || value < 1 || value > kMostJobs)
        return usageError(self, "--jobs must be auto or a whole number from 1 to " +
                                    std::to_string(kMostJobs) + ", not \"" + text + "\"");
    settings.jobs = value;
    return kSuccess;
}

// How DEST is written: replaced (--overwrite), its line end (--eol), HTML escaping.
int readWritingOptions(const Subcommand& self, const Arguments& args, core::RunSettings& settings) {
    settings.overwrite = args.flags.count(std::string("--") + kOverwriteOption.name) > 0;
    // Relies on settings.append being set already, so runSettings must read --append before it
    // calls this function.
    if (settings.overwrite && settings.append)
        return usageError(self, "--append and --overwrite cannot be given together");
    settings.escapeHtml = args.flags.count("--escape-html") > 0;
    const auto eol = args.values.find(std::string("--") + kEolOption.name);
    if (eol == args.values.end()) return kSuccess;
    const auto named = core::lineEndNamed(eol->second);
    if (!named) return usageError(self, "--eol must be crlf or lf, not \"" + eol->second + "\"");
    settings.lineEnd = *named;
    return kSuccess;
}

}  // namespace

// After a nonzero return the settings may be only partly filled, since each option is stored as it
// is read; use them only on kSuccess.
int runSettings(const Subcommand& self, const Arguments& args, core::RunSettings& settings) {
    settings = {};
    if (!args.positional.empty()) settings.source = args.positional[0];
    // With a single positional argument the destination keeps its default; whether that is
    // acceptable is not decided here.
    if (args.positional.size() > 1) settings.destination = args.positional[1];
    settings.append = args.flags.count("--append") > 0;
    if (int code = readWritingOptions(self, args, settings)) return code;
    if (int code = readJobs(self, args, settings)) return code;
    if (const auto quoting = args.values.find(std::string("--") + kQuotingOption.name);
        quoting != args.values.end()) {
        const auto named = core::commaDialectNamed(quoting->second);
        if (!named)
            return usageError(
                self, "--quoting must be classic or standard, not \"" + quoting->second + "\"");
        settings.dialect = *named;
    }
    // textEncoding knows nothing of the subcommand and only fills error, so its text becomes a
    // usage error here.
    if (std::string error; !textEncoding(args, settings.encoding, error))
        return usageError(self, error);
    return kSuccess;
}

}  // namespace quillex::cli
