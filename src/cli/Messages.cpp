// SPDX-License-Identifier: GPL-3.0-or-later
// What quillex-cli says on standard error, and the names of the run's files it says it with.
#include <cstdio>

#include "cli/Cli.h"

namespace quillex::cli {
namespace {

// The run's files as messages name them: one run per process, named as it opens them.
std::string& sourceInMessages() {
    // Created at the first call and kept until exit, so the returned reference stays valid for the
    // setters and readers below.
    static std::string name;
    return name;
}

std::string& destinationInMessages() {
    static std::string name;
    return name;
}

}  // namespace

void message(std::string_view text) {
    // The line is built whole and written with one fwrite, which keeps prefix, text and line break
    // together.
    std::string line = "quillex-cli: ";
    line.append(text);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int usageErrorsShown(bool add) {
    // The count lives in this function: true adds one and returns the new total, false only reads
    // it.
    static int shown = 0;
    return add ? ++shown : shown;
}

int usageError(const Subcommand& subcommand, std::string_view text) {
    usageErrorsShown(true);
    message(std::string(subcommand.name) + ": " + std::string(text) + " (see: quillex-cli " +
            subcommand.name + " --help)");
    return kUsage;
}

std::string sourceName(const std::string& path) {
    return path == "-" ? "standard input" : path;
}

void nameSource(const std::string& path) {
    sourceInMessages() = sourceName(path);
}

void nameDestination(const std::string& path) {
    destinationInMessages() = path == "-" ? "standard output" : path;
}

const std::string& namedSource() {
    return sourceInMessages();
}

const std::string& namedDestination() {
    return destinationInMessages();
}

// Relies on nameSource having run; until then the name is empty and the message has nothing before
// its line number.
void dataMessage(std::uint64_t line, std::string_view text) {
    message(sourceInMessages() + ": line " + std::to_string(line) + ": " + std::string(text));
}

std::function<void()> waitingForLockMessage(const std::string& path, bool& waited) {
    // path is copied, but waited is only referenced: the caller's flag must outlive the returned
    // function. openDestination reads it to check the file again after a wait.
    return [path, &waited] {
        message(path + ": waiting for another run appending to it");
        waited = true;
    };
}

int stoppedWhileOpening() {
    message(std::string(stopReason()) + ": 0 records written");
    return stopExitCode();
}

int openingFailed(const std::string& path, std::string_view text) {
    // A stop request is looked at first, so an opening cut short by it is not blamed on the file.
    if (interrupted()) return stoppedWhileOpening();
    message(path + ": " + std::string(text));
    return kUsage;
}

}  // namespace quillex::cli
