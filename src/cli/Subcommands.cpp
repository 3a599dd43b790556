// The table of subcommands, filled as each one registers itself, and the --help made from an
// entry of it.
#include "cli/Cli.h"

namespace quillex::cli {
namespace {

std::vector<Subcommand>& table() {
    static std::vector<Subcommand> all;
    return all;
}

}  // namespace

bool registerSubcommand(const Subcommand& subcommand) {
    table().push_back(subcommand);
    return true;
}

const std::vector<Subcommand>& subcommands() {
    return table();
}

const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand& sub : table())
        if (name == sub.name) return &sub;
    return nullptr;
}

std::vector<Option> allOptions(const Subcommand& subcommand) {
    std::vector<Option> all = subcommand.options;
    all.push_back(kHelpOption);
    all.push_back(kVersionOption);
    return all;
}

std::string helpText(const Subcommand& subcommand) {
    return std::string("Usage: quillex-cli ") + subcommand.name + " " + subcommand.synopsis + "\n" +
           subcommand.description + "\n" + optionsHelp(allOptions(subcommand));
}

}  // namespace quillex::cli
