// SPDX-License-Identifier: GPL-3.0-or-later
// The batch loop every method shares: the names are worked out and checked before anything is
// written, then each source runs as "METHOD [OPTIONS] SOURCE DIR/NAME" would.
#include "cli/Batch.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "core/MethodTable.h"

namespace quillex::cli {
namespace {

namespace fs = std::filesystem;

BatchProgress*& activeBatch() {
    static BatchProgress* batch = nullptr;
    return batch;
}

struct Job {
    std::string source;
    std::string destination;
};

// The same path however it is spelt (symbolic links and ".." resolved as far as it exists).
fs::path identity(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::path(path).lexically_normal() : resolved;
}

bool sameEntry(const std::string& a, const std::string& b) {
    if (identity(a) == identity(b)) return true;
    std::error_code error;
    return fs::equivalent(a, b, error);  // hard links; false when either is missing
}

std::uint64_t sizeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? std::uint64_t(info.st_size)
                                                                     : 0;
}

// Each source's destination, or the exit code after the message when a name collides, a
// destination is one of the sources, or standard input is among them.
int planJobs(const Subcommand& self, const std::string& folder,
             const std::vector<std::string>& sources, std::vector<Job>& jobs) {
    if (sources.empty()) return usageError(self, "expected at least one SOURCE");
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        message(folder + ": not a folder");
        return kUsage;
    }
    const std::string extension = core::methodOfCommand(self.name)->extension;
    std::map<fs::path, std::string> taken;  // destination -> the source that writes it
    for (const std::string& source : sources) {
        if (source == "-") return usageError(self, "standard input cannot be one of a batch");
        const fs::path name = fs::path(source).filename();
        if (name.empty() || name == "." || name == "..")
            return usageError(self, "\"" + source + "\" does not name a file");
        const std::string destination =
            (fs::path(folder) / fs::path(name).replace_extension(extension)).string();
        if (const auto [at, fresh] = taken.emplace(identity(destination), source); !fresh) {
            message(at->second + " and " + source + " would both be written to " + destination);
            return kUsage;
        }
        jobs.push_back({source, destination});
    }
    for (const Job& job : jobs)
        for (const std::string& source : sources)
            if (sameEntry(job.destination, source)) {
                message(job.destination + " is one of the sources");
                return kUsage;
            }
    return kSuccess;
}

int runBatch(const Subcommand& self, const Arguments& args, const std::string& folder) {
    // The options shared by every run are read once, so that a faulty one is told once.
    core::RunSettings settings;
    Arguments shared = args;
    shared.positional.clear();
    if (int code = runSettings(self, shared, settings)) return code;
    std::vector<Job> jobs;
    if (int code = planJobs(self, folder, args.positional, jobs)) return code;

    BatchProgress batch;
    for (const Job& job : jobs) batch.bytesTotal += sizeOf(job.source);
    activeBatch() = &batch;
    int worst = kSuccess;
    std::size_t converted = 0;
    for (const Job& job : jobs) {
        Arguments one = args;
        one.values.erase(std::string("--") + kOutputDirOption.name);
        one.positional = {job.source, job.destination};
        const int usageBefore = usageErrorsShown();
        const int code = finishDestination(self.run(one));
        batch.bytesDone += sizeOf(job.source);
        if (code == kSuccess) ++converted;
        worst = std::max(worst, code);
        // A stop signal ends the batch; so does a fault in the options, which every run shares.
        if (interrupted() || usageErrorsShown() > usageBefore) break;
    }
    batch.line.clear();
    activeBatch() = nullptr;
    message(std::to_string(converted) + " of " + std::to_string(jobs.size()) +
            " sources converted into " + folder);
    return worst;
}

}  // namespace

bool hasBatchMode(const Subcommand& subcommand) {
    const core::Method* method = core::methodOfCommand(subcommand.name);
    return method && *method->extension != '\0';
}

int runMethod(const Subcommand& subcommand, const Arguments& args) {
    const auto folder = args.values.find(std::string("--") + kOutputDirOption.name);
    if (folder == args.values.end() || !hasBatchMode(subcommand))
        return finishDestination(subcommand.run(args));
    return runBatch(subcommand, args, folder->second);
}

BatchProgress* currentBatch() {
    return activeBatch();
}

}  // namespace quillex::cli
