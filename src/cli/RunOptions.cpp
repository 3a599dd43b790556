// The options every run shares, read into the run's settings in one place.
#include "cli/Cli.h"

namespace quillex::cli {
namespace {

// How DEST is written: replaced (--overwrite), its line end (--eol), HTML escaping.
int readWritingOptions(const Subcommand& self, const Arguments& args, core::RunSettings& settings) {
    settings.overwrite = args.flags.count(std::string("--") + kOverwriteOption.name) > 0;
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

int runSettings(const Subcommand& self, const Arguments& args, core::RunSettings& settings) {
    settings = {};
    if (!args.positional.empty()) settings.source = args.positional[0];
    if (args.positional.size() > 1) settings.destination = args.positional[1];
    settings.append = args.flags.count("--append") > 0;
    if (int code = readWritingOptions(self, args, settings)) return code;
    const auto quoting = args.values.find(std::string("--") + kQuotingOption.name);
    if (quoting == args.values.end()) return kSuccess;
    const auto named = core::commaDialectNamed(quoting->second);
    if (!named)
        return usageError(self,
                          "--quoting must be classic or standard, not \"" + quoting->second + "\"");
    settings.dialect = *named;
    return kSuccess;
}

}  // namespace quillex::cli
