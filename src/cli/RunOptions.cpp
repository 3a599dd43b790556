// The options every run shares, read into the run's settings in one place.
#include "cli/Cli.h"
#include "cli/TextEncodingCli.h"

namespace quillex::cli {

int runSettings(const Subcommand& self, const Arguments& args, core::RunSettings& settings) {
    settings = {};
    if (!args.positional.empty()) settings.source = args.positional[0];
    if (args.positional.size() > 1) settings.destination = args.positional[1];
    settings.append = args.flags.count("--append") > 0;
    if (const auto quoting = args.values.find(std::string("--") + kQuotingOption.name);
        quoting != args.values.end()) {
        const auto named = core::commaDialectNamed(quoting->second);
        if (!named)
            return usageError(
                self, "--quoting must be classic or standard, not \"" + quoting->second + "\"");
        settings.dialect = *named;
    }
    if (std::string error; !textEncoding(args, settings.encoding, error))
        return usageError(self, error);
    return kSuccess;
}

}  // namespace quillex::cli
