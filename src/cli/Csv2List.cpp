// quillex-cli csv2list [--no-compress] [--append] SOURCE DEST
//
// Lists each field of the comma-delimited records of SOURCE on a line of its own, an empty
// line after each record; empty fields are left out unless --no-compress is given.
#include "cli/Cli.h"
#include "convert/delimited/CommaToList.h"

namespace quillex::cli {
namespace {

int runCsv2List(const std::vector<std::string>& args);

const Subcommand kCsv2List{
    "csv2list", "comma-delimited to a vertical listing",
    "Usage: quillex-cli csv2list [--no-compress] [--append] SOURCE DEST\n"
    "Writes every field of each comma-delimited record of SOURCE on a line of its own and an\n"
    "empty line after the record. Each source line loses its leading and trailing spaces\n"
    "before it is split. Empty fields are left out (a record without any field writes\n"
    "nothing); --no-compress lists them as empty lines.\n",
    runCsv2List};

int runCsv2List(const std::vector<std::string>& rawArgs) {
    const Arguments args = parseArguments(rawArgs, {"--append", "--no-compress"}, {});
    if (!args.error.empty()) return usageError(kCsv2List, args.error);
    if (args.positional.size() != 2) return usageError(kCsv2List, "expected SOURCE and DEST");
    core::LineReader source;
    core::AppendWriter destination;
    // The destination first, as the window opens them.
    if (int code =
            openDestination(args.positional[1], args.flags.count("--append") > 0, destination))
        return code;
    if (int code = openSource(args.positional[0], source)) return code;
    const auto run = convert::makeCommaToListRun(
        source, destination, args.flags.count("--no-compress") == 0, convert::ListStep::Record);
    return driveRun(*run, source, destination);
}

}  // namespace

QUILLEX_SUBCOMMAND(kCsv2List)

}  // namespace quillex::cli
