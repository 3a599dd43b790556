// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Options.h"

#include <getopt.h>

namespace quillex::cli {

// Translates the option table into the two forms getopt_long reads, scans the arguments and sorts
// them into flags, values and operands; the same table also yields the help block. The id from
// idOf links each getopt answer back to its table entry through find. The first error ends the
// scan with only part of the result filled, so callers must look at error before the other
// members.
Arguments parseArguments(const std::vector<std::string>& args, const std::vector<Option>& options) {
    // getopt_long wants argv-style storage it may permute, and an option table ending in zeros;
    // each option answers with its short letter, or 256 + its place when it has none.
    std::vector<std::string> storage{"quillex-cli"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into storage, so no string may be added to it or changed in length from
    // here on.
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string shortOptions = ":";  // report a missing value as ':', not as '?'
    std::vector<option> longOptions;
    const auto idOf = [](const Option& o, std::size_t index) {
        // The cast keeps a letter's id within 0 to 255, so it cannot meet those counted from 256:
        // an option without a letter at index 3 gets 259.
        return o.shortName ? int(static_cast<unsigned char>(o.shortName)) : 256 + int(index);
    };
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        if (o.shortName) {
            shortOptions.push_back(o.shortName);
            // A colon after a letter tells getopt that it takes a value: a flag 'a' and a valued
            // 's' give ":as:".
            if (o.valueName) shortOptions.push_back(':');
        }
        longOptions.push_back(
            {o.name, o.valueName ? required_argument : no_argument, nullptr, idOf(o, i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
    const auto find = [&](int id) -> const Option* {
        for (std::size_t i = 0; i < options.size(); ++i)
            if (idOf(options[i], i) == id) return &options[i];
        return nullptr;
    };

    Arguments parsed;
    opterr = 0;
    optind = 0;  // GNU: start afresh
    const int argc = int(storage.size());
    for (;;) {
        const int id =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (id == -1) break;
        // The argument getopt just looked at, for the messages.
        const std::string seen = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (id == ':') {
            const Option* o = find(optopt);
            parsed.error = std::string("option --") + (o ? o->name : "?") + " needs a value";
            return parsed;
        }
        if (id == '?') {
            // getopt leaves optopt at 0 for an unknown long name, at the option's id for a flag
            // given a value, and at the letter itself for an unknown short one. So "--append=x" is
            // told that it takes no value, while "--colour=red" is reported as '--colour'.
            const Option* o = optopt ? find(optopt) : nullptr;
            if (o && seen.rfind("--", 0) == 0)
                parsed.error = std::string("option --") + o->name + " takes no value";
            else if (optopt && seen.rfind("--", 0) != 0)
                parsed.error = std::string("unknown option '-") + char(optopt) + "'";
            else
                parsed.error = "unknown option '" + seen.substr(0, seen.find('=')) + "'";
            return parsed;
        }
        const Option* o = find(id);
        if (!o) continue;
        // Short and long spellings meet under the long name: -a and --append both set "--append".
        // When a valued option is repeated, the last value wins.
        const std::string key = std::string("--") + o->name;
        if (key == "--help")
            parsed.help = true;
        else if (key == "--version")
            parsed.version = true;
        else if (o->valueName)
            parsed.values[key] = optarg;
        else
            parsed.flags.insert(key);
    }
    // GNU getopt moves operands behind the options as it scans, so what remains from optind on is
    // operands, in their given order.
    for (int i = optind; i < argc; ++i) parsed.positional.emplace_back(argv[i]);
    return parsed;
}

std::string optionsHelp(const std::vector<Option>& options) {
    constexpr std::size_t kColumn = 22;
    std::string text = "Options:\n";
    for (const Option& o : options) {
        std::string names = o.shortName ? std::string("-") + o.shortName + ", " : "    ";
        names += std::string("--") + o.name;
        if (o.valueName) names += std::string("=") + o.valueName;
        text += "  " + names;
        // "-a, --append" has 12 characters and gets 10 spaces, so its help starts after 24 with
        // the indent. Names of 22 characters or more push the help to the next line, at the same
        // column.
        text += names.size() < kColumn ? std::string(kColumn - names.size(), ' ')
                                       : "\n" + std::string(kColumn + 2, ' ');
        text += std::string(o.help) + "\n";
    }
    return text;
}

}  // namespace quillex::cli
