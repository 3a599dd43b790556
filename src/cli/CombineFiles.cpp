// SPDX-License-Identifier: GPL-3.0-or-later
// quillex-cli combine-files [--append] [--workfile PATH] FILE...
//
// Appends each FILE in turn, whole, followed by CR LF, to the work file (by default
// WORKFILE.TXT in the program folder), as one Proceed of the Combine Files window each.
#include <cerrno>

#include "cli/Cli.h"
#include "convert/delimited/FileAppend.h"
#include "core/FileDescriptor.h"
#include "core/ProgramDir.h"
#include "core/WorkFile.h"

namespace quillex::cli {
namespace {

int runCombineFiles(const Arguments& args);

const Subcommand kCombineFiles{
    "combine-files",
    "whole files appended to the work file",
    "[OPTIONS] FILE...",
    "Appends the whole content of each FILE, in the order given, to the work file, each\n"
    "followed by CR LF; the work file is created when missing and never truncated. A work\n"
    "file that is not empty needs --append (checked once, before the first FILE).\n"
    "The default work file is WORKFILE.TXT in the work folder (see --version).\n"
    "- as FILE reads standard input, as PATH writes standard output. Stops at the first\n"
    "file that fails: the files before it stay appended, and the part of the failing one\n"
    "already appended is cut off again. A signal stops the same way.\n"
    "There is no --overwrite: the work file gathers files by design, and is only appended to.\n",
    {kAppendOption,
     {.name = "workfile",
      .shortName = 'w',
      .valueName = "PATH",
      .help = "append to PATH instead of WORKFILE.TXT",
      .fileValue = true}},
    runCombineFiles};

// What a stopped or failed append left of the file it was appending: taken back out of a
// regular work file, or a part of it in a pipe.
void reportUnfinishedAppend(const std::string& workFile, const std::string& file,
                            const convert::AppendOutcome& outcome) {
    const std::string work = workFile == "-" ? "standard output" : workFile;
    if (outcome.cutBack)
        message(work + ": cut back to the " + std::to_string(outcome.keptBytes) +
                " bytes it had before " + sourceName(file));
    else if (outcome.bytes > 0)
        message(work + ": " + sourceName(file) + " cut short after " +
                std::to_string(outcome.bytes) + " bytes");
}

int runCombineFiles(const Arguments& args) {
    if (args.positional.empty()) return usageError(kCombineFiles, "expected at least one FILE");
    const auto given = args.values.find("--workfile");
    const bool ownWorkFile = given == args.values.end();
    const std::string workFile =
        ownWorkFile ? core::workFilePath(core::programDir(), convert::kWorkFileName)
                    : given->second;
    // The program's own work file must be a regular file; one the user names may be any file
    // (a device, a pipe), but neither is written through a symbolic link.
    core::AppendOpening how = ownWorkFile ? core::workFileOpening() : core::AppendOpening{};
    how.links = core::LinkPolicy::Refuse;
    bool waited = false;
    how.waitingForLock = waitingForLockMessage(workFile, waited);
    // Every name is checked, and the work file's content once, before the first file goes in.
    for (const std::string& file : args.positional)
        if (int code = checkSourceAndDestination(file, workFile)) return code;
    core::RunSettings settings;
    if (int code = runSettings(kCombineFiles, args, settings)) return code;
    if (int code = checkAppend(workFile, settings.append)) return code;
    // The work file stays open, and locked, until the last file is in: another run's files
    // come before or after this run's, never between or over them.
    int fd = -1;
    if (const core::Error error = convert::openForFiles(workFile, how, fd); error.failed())
        return openingFailed(workFile, error.text);
    core::UniqueFd out(fd, workFile != "-");
    if (waited)
        if (int code = checkAppend(workFile, settings.append)) return code;
    std::uint64_t written = 0;
    std::uint64_t appended = 0;
    for (const std::string& file : args.positional) {
        const convert::AppendOutcome outcome =
            convert::appendFileTo(out.get(), file, [] { return interrupted(); });
        written += outcome.bytes;
        if (outcome.stopped) {
            message(std::string(stopReason()) + ": " + std::to_string(appended) +
                    " files appended");
            reportUnfinishedAppend(workFile, file, outcome);
            return stopExitCode();
        }
        if (outcome.error.failed()) {
            const std::string& failed = outcome.inWorkFile ? workFile : file;
            message(std::string(failed).append(": ").append(outcome.error.text));
            reportUnfinishedAppend(workFile, file, outcome);
            return written > 0 || outcome.started ? kDataStopped : kUsage;
        }
        ++appended;
    }
    if (!out.close()) {
        message(std::string(workFile).append(": ").append(core::Error::fromErrno(errno).text));
        return kDataStopped;
    }
    return kSuccess;
}

}  // namespace

QUILLEX_SUBCOMMAND(kCombineFiles)

}  // namespace quillex::cli
