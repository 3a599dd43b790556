/*
 * Keeps the table of subcommands, prints their messages, opens the source and destination, and
 * drives a conversion to its end. Opening a file stores its name in a static string, which
 * dataMessage and driveRun read later, so the files have to be opened or named first. The opening
 * functions return kSuccess to go on and otherwise the exit code to end with. driveRun then works
 * in short slices, closes both files and turns the first matching outcome into one exit code.
 */
#include "cli/Cli.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "cli/Progress.h"

namespace quillex::cli {
namespace {

// The source and destination of the run, as messages name them.
std::string& openedSource() {
    // One name for the whole process: opening the next source replaces it, so messages about an
    // earlier run have to be shown before that.
    static std::string name;
    return name;
}

std::string& openedDestination() {
    static std::string name;
    return name;
}

// The records a stopped run delivered: those converted, less those whose bytes a stalled pipe
// did not take in full (given up a second after the stop); a record it took in part is named.
std::string stopCount(std::uint64_t records, const core::AppendWriter& destination) {
    // With 1000 records converted, 1000 ended and 990 delivered, 10 are undelivered and the text
    // says 990. If the next one was taken in part, it is named as record 991.
    const std::uint64_t undelivered = destination.recordsEnded() - destination.recordsDelivered();
    // The counts are unsigned, so a plain subtraction would wrap to a huge number if fewer records
    // were counted than are undelivered.
    const std::uint64_t delivered = records > undelivered ? records - undelivered : 0;
    std::string text = std::to_string(delivered) + " records written";
    if (destination.recordCut())
        text += "; record " + std::to_string(delivered + 1) + " was cut short";
    return text;
}

std::vector<Subcommand>& table() {
    // Built on first use, because registerSubcommand is called while namespace-scope constants are
    // initialized, and the order of that between source files is not fixed.
    static std::vector<Subcommand> all;
    return all;
}

}  // namespace

// The result is there so that QUILLEX_SUBCOMMAND can initialize a constant with the call. Adding
// an entry may move the table, so pointers from findSubcommand hold only once registration is
// over.
bool registerSubcommand(const Subcommand& subcommand) {
    table().push_back(subcommand);
    return true;
}

const std::vector<Subcommand>& subcommands() {
    return table();
}

const Subcommand* findSubcommand(std::string_view name) {
    // Compares the text, not the pointers. The first match wins, so a second entry of the same
    // name would not be found.
    for (const Subcommand& sub : table())
        if (name == sub.name) return &sub;
    return nullptr;
}

void message(std::string_view text) {
    std::string line = "quillex-cli: ";
    line.append(text);
    line.push_back('\n');
    // The whole line goes out in one call, so other output through stderr cannot land in the
    // middle of it.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int usageError(const Subcommand& subcommand, std::string_view text) {
    message(std::string(subcommand.name) + ": " + std::string(text) + " (see: quillex-cli " +
            subcommand.name + " --help)");
    return kUsage;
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

std::string sourceName(const std::string& path) {
    // Only a lone "-" means the stream; a file of that name can be given as "./-".
    return path == "-" ? "standard input" : path;
}

void nameSource(const std::string& path) {
    openedSource() = sourceName(path);
}

void nameDestination(const std::string& path) {
    openedDestination() = path == "-" ? "standard output" : path;
}

void dataMessage(std::uint64_t line, std::string_view text) {
    message(openedSource() + ": line " + std::to_string(line) + ": " + std::string(text));
}

bool commaDialect(const Arguments& args, core::CommaDialect& dialect, std::string& error) {
    // Set before anything is looked up, so the dialect is Classic when the option is missing and
    // also when its value is refused.
    dialect = core::CommaDialect::Classic;
    const auto given = args.values.find(std::string("--") + kQuotingOption.name);
    if (given == args.values.end()) return true;
    if (const auto named = core::commaDialectNamed(given->second)) {
        dialect = *named;
        return true;
    }
    error = "--quoting must be classic or standard, not \"" + given->second + "\"";
    return false;
}

// The path is copied into the callback, but waited is held by reference and has to outlive it.
std::function<void()> waitingForLockMessage(const std::string& path, bool& waited) {
    return [path, &waited] {
        message(path + ": waiting for another run appending to it");
        waited = true;
    };
}

int stoppedWhileOpening() {
    message(std::string(stopReason()) + ": 0 records written");
    return stopExitCode();
}

int openSource(const std::string& path, core::LineReader& source) {
    nameSource(path);
    if (path == "-") {
        source.attach(STDIN_FILENO);
        return kSuccess;
    }
    if (const core::Error error = source.open(path); error.failed()) {
        // Asked first, because a signal can make a blocked opening fail, and that would otherwise
        // be reported as an invalid file.
        if (interrupted()) return stoppedWhileOpening();
        message(path + ": Invalid Source File. (" + error.text + ")");
        return kUsage;
    }
    return kSuccess;
}

int checkFiles(const std::string& source, const std::string& destination, bool append,
               const BlankNameTexts& texts) {
    if (int code = checkSourceAndDestination(source, destination, texts)) return code;
    return checkAppend(destination, append);
}

int openDestination(const std::string& path, core::AppendWriter& destination, bool append) {
    nameDestination(path);
    if (path == "-") {
        destination.attach(STDOUT_FILENO);
        return kSuccess;
    }
    // Becomes true only if the callback runs during open(). Without a wait, the earlier check of
    // the destination is not repeated.
    bool waited = false;
    const core::AppendOpening how{.waitingForLock = waitingForLockMessage(path, waited)};
    if (const core::Error error = destination.open(path, how); error.failed()) {
        if (interrupted()) return stoppedWhileOpening();
        message(path + ": Invalid Destination File. (" + error.text + ")");
        return kUsage;
    }
    return waited ? checkAppend(path, append) : kSuccess;
}

int openFiles(const std::string& sourcePath, const std::string& destinationPath, OpenOrder order,
              core::LineReader& source, core::AppendWriter& destination, bool append) {
    // Opening a FIFO can block until its other end is opened, so the order decides which file is
    // waited for first. If the first opening fails, the second is not tried.
    if (order == OpenOrder::DestinationFirst) {
        if (int code = openDestination(destinationPath, destination, append)) return code;
        return openSource(sourcePath, source);
    }
    if (int code = openSource(sourcePath, source)) return code;
    return openDestination(destinationPath, destination, append);
}

int driveRun(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination) {
    using namespace std::chrono;
    std::uint64_t records = 0;
    bool finished = false;
    core::Error failure;
    {
        // Lives in a block of its own, so that it is gone before any of the messages below are
        // printed.
        Progress progress;
        // A stop is noticed between slices, which are asked to last 50 ms. An error does not end
        // the loop by itself: the outcome has to be marked finished as well.
        while (!finished && !interrupted()) {
            const core::SliceOutcome outcome = core::runSlice(run, milliseconds(50));
            records += outcome.steps;
            finished = outcome.finished;
            failure = outcome.error;
            progress.update(records, source.position(), source.sizeAtOpen());
        }
    }
    // Closed before the counts and errors are read, so that these include whatever closing the
    // files brings about.
    destination.close();
    source.close();
    // Comes before the error checks, since a read or write broken off by the signal should count
    // as a stop and not as a failure.
    if (interrupted()) {
        message(std::string(stopReason()) + ": " + stopCount(records, destination));
        return stopExitCode();
    }
    // Text not valid in its set, or a record cut short: the records before it are kept.
    for (const auto& [error, name] : {std::pair{&source.error(), &openedSource()},
                                      std::pair{&destination.error(), &openedDestination()}}) {
        // The source is looked at before the destination, and a failure of the run itself takes
        // precedence over both.
        if (failure.ok() && error->kind == core::ErrorKind::InvalidText) {
            message(*name + ": " + error->text);
            return destination.recordsDelivered() > 0 ? kDataStopped : kUsage;
        }
    }
    // A record of the source too big for memory: the run's own allocation failed, or the reader
    // gave up on a line it could not hold.
    if (failure.failed() || source.error().kind == core::ErrorKind::OutOfMemory) {
        message(openedSource() + ": " + (failure.failed() ? failure : source.error()).text);
        // Counts bytes, not records as above, so a record written only in part is enough for
        // kDataStopped.
        return destination.bytesWritten() > 0 ? kDataStopped : kUsage;
    }
    // Reported ahead of a source error when both failed, as only one message is shown.
    if (const core::Error& error = destination.error(); error.failed()) {
        message(openedDestination() + ": " + error.text);
        return kDataStopped;
    }
    if (const core::Error& error = source.error(); error.failed()) {
        message(openedSource() + ": " + error.text);
        return kDataStopped;
    }
    noteReplacements(openedSource(), source, destination);
    return kSuccess;
}

}  // namespace quillex::cli
