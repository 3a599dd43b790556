// quillex-cli: the command-line twin of the desktop program's conversion methods.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace {

void printToolHelp() {
    std::printf(
        "Usage: quillex-cli METHOD [OPTIONS] SOURCE DEST\n"
        "Converts a text data file from one record layout into another, with the same\n"
        "output, byte for byte, as the Quillex desktop program.\n\n"
        "  -            as SOURCE reads standard input, as DEST writes standard output\n"
        "  --append     append to a DEST that is not empty (refused otherwise)\n"
        "  --help       this text, or a method's own help after the method's name\n\n"
        "Exit status: 0 success, 1 the data stopped the run part-way, 2 bad usage or input\n"
        "that stopped the run before anything was written, 130 interrupted.\n\n"
        "Methods:\n");
    for (const auto& sub : quillex::cli::subcommands())
        std::printf("  %-18s %s\n", sub.name, sub.summary);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quillex::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        printToolHelp();
        return args.empty() ? kUsage : kSuccess;
    }
    for (const Subcommand& sub : subcommands()) {
        if (args[0] != sub.name) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const std::string& arg : rest) {
            if (arg == "--help") {
                std::fputs(sub.usage, stdout);
                return kSuccess;
            }
        }
        watchInterrupt();
        return sub.run(rest);
    }
    message("unknown method '" + args[0] + "' (see: quillex-cli --help)");
    return kUsage;
}
