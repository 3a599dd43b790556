#include "cli/Cli.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "core/Interrupt.h"

namespace quillex::cli {
namespace {

volatile std::sig_atomic_t interruptSeen = 0;

void onInterrupt(int) {
    interruptSeen = 1;
}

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

void message(std::string_view text) {
    std::string line = "quillex-cli: ";
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int usageError(const Subcommand& subcommand, std::string_view text) {
    message(std::string(subcommand.name) + ": " + std::string(text) + " (see: quillex-cli " +
            subcommand.name + " --help)");
    return kUsage;
}

Arguments parseArguments(const std::vector<std::string>& args, const std::set<std::string>& flags,
                         const std::set<std::string>& valued) {
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.rfind("--", 0) != 0) {
            parsed.positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            parsed.help = true;
        } else if (flags.count(arg)) {
            parsed.flags.insert(arg);
        } else if (const std::size_t equals = arg.find('=');
                   equals != std::string::npos && valued.count(arg.substr(0, equals))) {
            parsed.values[arg.substr(0, equals)] = arg.substr(equals + 1);
        } else if (valued.count(arg)) {
            if (i + 1 >= args.size()) {
                parsed.error = arg + " needs a value";
                return parsed;
            }
            parsed.values[arg] = args[++i];
        } else {
            parsed.error = "unknown option " + arg;
            return parsed;
        }
    }
    return parsed;
}

bool commaDialect(const Arguments& args, core::CommaDialect& dialect, std::string& error) {
    dialect = core::CommaDialect::Classic;
    const auto given = args.values.find(kQuotingOption);
    if (given == args.values.end()) return true;
    if (const auto named = core::commaDialectNamed(given->second)) {
        dialect = *named;
        return true;
    }
    error = "--quoting must be classic or standard, not \"" + given->second + "\"";
    return false;
}

int openSource(const std::string& path, core::LineReader& source) {
    if (path == "-") {
        source.attach(STDIN_FILENO);
        return kSuccess;
    }
    if (const core::Error error = source.open(path); error.failed()) {
        message(path + ": Invalid Source File. (" + error.text + ")");
        return kUsage;
    }
    return kSuccess;
}

int openDestination(const std::string& path, bool append, core::AppendWriter& destination) {
    if (path == "-") {
        destination.attach(STDOUT_FILENO);
        return kSuccess;
    }
    if (int code = checkAppend(path, append)) return code;
    if (const core::Error error = destination.open(path); error.failed()) {
        message(path + ": Invalid Destination File. (" + error.text + ")");
        return kUsage;
    }
    return kSuccess;
}

int openFiles(const std::string& sourcePath, const std::string& destinationPath, bool append,
              OpenOrder order, core::LineReader& source, core::AppendWriter& destination) {
    if (order == OpenOrder::DestinationFirst) {
        if (int code = openDestination(destinationPath, append, destination)) return code;
        return openSource(sourcePath, source);
    }
    if (int code = openSource(sourcePath, source)) return code;
    return openDestination(destinationPath, append, destination);
}

void watchInterrupt() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);  // no SA_RESTART: a blocked read or write returns
    core::setInterruptCheck(&interrupted);
}

bool interrupted() {
    return interruptSeen != 0;
}

int driveRun(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination) {
    using namespace std::chrono;
    const bool showProgress = ::isatty(STDERR_FILENO) == 1;
    std::uint64_t records = 0;
    bool finished = false;
    auto lastShown = steady_clock::now();
    while (!finished && !interrupted()) {
        const core::SliceOutcome outcome = core::runSlice(run, milliseconds(50));
        records += outcome.steps;
        finished = outcome.finished;
        if (showProgress && steady_clock::now() - lastShown > milliseconds(200)) {
            std::fprintf(stderr, "\rquillex-cli: %llu records", (unsigned long long)records);
            lastShown = steady_clock::now();
        }
    }
    if (showProgress)
        std::fprintf(stderr, "\rquillex-cli: %llu records\n", (unsigned long long)records);
    destination.close();
    source.close();
    if (interrupted()) {
        message("interrupted: " + std::to_string(records) + " records written");
        return kInterrupted;
    }
    if (const core::Error& error = destination.error(); error.failed()) {
        message(error.text);
        return kDataStopped;
    }
    if (const core::Error& error = source.error(); error.failed()) {
        message(error.text);
        return kDataStopped;
    }
    return kSuccess;
}

}  // namespace quillex::cli
