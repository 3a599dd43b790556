// SPDX-License-Identifier: GPL-3.0-or-later
// The table of subcommands, filled as each one registers itself, and the --help made from an
// entry of it.
#include <algorithm>

#include "cli/Batch.h"
#include "cli/Cli.h"
#include "core/MethodTable.h"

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
    // The methods in the Methods menu's order (the method table's), then any subcommand the
    // table does not name, in the order they registered. Asked for only after registration.
    static const std::vector<Subcommand> ordered = [] {
        std::vector<Subcommand> all = table();
        std::stable_sort(all.begin(), all.end(), [](const Subcommand& a, const Subcommand& b) {
            return core::commandRank(a.name) < core::commandRank(b.name);
        });
        return all;
    }();
    return ordered;
}

const Subcommand* findSubcommand(std::string_view name) {
    for (const Subcommand& sub : table())
        if (name == sub.name) return &sub;
    return nullptr;
}

std::vector<Option> allOptions(const Subcommand& subcommand) {
    std::vector<Option> all = subcommand.options;
    all.push_back(kProgressOption);
    all.push_back(kNoProgressOption);
    if (hasBatchMode(subcommand)) all.push_back(kOutputDirOption);
    all.push_back(kHelpOption);
    all.push_back(kVersionOption);
    return all;
}

std::string helpText(const Subcommand& subcommand) {
    std::string usage =
        std::string("Usage: quillex-cli ") + subcommand.name + " " + subcommand.synopsis + "\n";
    if (hasBatchMode(subcommand))
        usage += std::string("   or: quillex-cli ") + subcommand.name +
                 " [OPTIONS] --output-dir=DIR SOURCE...\n";
    return usage + subcommand.description + "\n" + optionsHelp(allOptions(subcommand));
}

}  // namespace quillex::cli
