// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every quillex-cli subcommand shares: registration (Subcommands.cpp), messages
// (Messages.cpp), the run's settings from its options (RunOptions.cpp), opening SOURCE and DEST
// the same way (OpenFiles.cpp), driving a run to its end with progress and Ctrl+C
// (DriveRun.cpp), and the exit codes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/FrameChecks.h"
#include "cli/Options.h"
#include "cli/StopSignals.h"
#include "cli/TextEncodingCli.h"
#include "core/AppendWriter.h"
#include "core/CommaDialect.h"
#include "core/LineReader.h"
#include "core/OpenOrder.h"
#include "core/ParallelRun.h"
#include "core/RecordRun.h"
#include "core/RunSettings.h"

namespace quillex::cli {

// A run stopped by a signal exits 128 + its number: 130 (Ctrl+C), 143 (SIGTERM), 129 (SIGHUP).
enum ExitCode : int {
    kSuccess = 0,
    kDataStopped = 1,
    kUsage = 2,
    kHangup = 129,
    kInterrupted = 130,
    kTerminated = 143
};

struct Subcommand {
    const char* name;
    const char* summary;      // one line for the tool's --help
    const char* synopsis;     // what follows the name on the usage line: "[OPTIONS] SOURCE DEST"
    const char* description;  // the paragraphs of its --help after the usage line
    std::vector<Option> options;  // its own, in the order --help lists them
    int (*run)(const Arguments& args);
};

bool registerSubcommand(const Subcommand& subcommand);
const std::vector<Subcommand>& subcommands();
const Subcommand* findSubcommand(std::string_view name);

// "quillex-cli: " + text on standard error.
void message(std::string_view text);
// A usage error: the message, a pointer to --help, and kUsage.
int usageError(const Subcommand& subcommand, std::string_view text);
// How many usage errors were shown (a batch stops at one: its runs share the arguments).
int usageErrorsShown(bool add = false);

// The subcommand's options and the common ones (--help, --version), in help order.
std::vector<Option> allOptions(const Subcommand& subcommand);
// The subcommand's --help: usage line, description, "Options:" block.
std::string helpText(const Subcommand& subcommand);

// How a source is named in messages: its path, or "standard input" for "-".
std::string sourceName(const std::string& path);
// Name the run's source and destination for the messages about them (openSource and
// openDestination do this themselves).
void nameSource(const std::string& path);
void nameDestination(const std::string& path);
const std::string& namedSource();
const std::string& namedDestination();
// A message about the data: "SOURCE: line N: text", N the source line (from 1) where the
// record starts.
void dataMessage(std::uint64_t line, std::string_view text);

// The run's settings from the arguments: SOURCE and DEST as the first two operands (where the
// subcommand has them), --append, and --quoting=classic|standard (classic when not given; put
// kQuotingOption among the options of a subcommand that reads or writes comma-delimited data).
// 0, or the usage error's exit code with its message shown.
int runSettings(const Subcommand& self, const Arguments& args, core::RunSettings& settings);

// The file that is opened for appending waits for another run appending to it: the user is
// told once and waited set (the callback of core::AppendOpening's lock). A file found empty
// before the wait is checked again after it (checkAppend): the other run may have written it.
std::function<void()> waitingForLockMessage(const std::string& path, bool& waited);
// A signal ended the wait of an opening (a FIFO without its other end, another run's lock):
// says so and gives the signal's exit code.
int stoppedWhileOpening();
// An opening of path that failed: as stoppedWhileOpening when a signal ended it, else
// "PATH: text" and kUsage.
int openingFailed(const std::string& path, std::string_view text);

// Opens SOURCE ("-": standard input) for reading.
int openSource(const std::string& path, core::LineReader& source);
// The checks made before anything is opened: the names (checkSourceAndDestination), then a
// non-empty destination that needs --append (checkAppend).
int checkFiles(const core::RunSettings& settings, const BlankNameTexts& texts = kFrameTexts);
// Opens DEST ("-": standard output) for appending; checkFiles comes first (and again after
// waiting for another run, with append as given).
// With --overwrite a regular DEST (or a missing one) is written beside itself instead.
int openDestination(const core::RunSettings& settings, core::AppendWriter& destination);
// After the subcommand's run, its DEST written beside itself (--overwrite) takes the old one's
// place when code is 0; otherwise it is removed and the old file stays whole. The exit code.
int finishDestination(int code);

// The order the method opens its files in (its engine states it for window and subcommand).
using core::OpenOrder;
// Opens SOURCE and DEST (as openSource/openDestination) in that order, and gives the source its
// text setup (prepareSource) as soon as it is open.
int openFiles(const core::RunSettings& settings, OpenOrder order, core::LineReader& source,
              core::AppendWriter& destination);

// Runs to the end: a progress line on a terminal; Ctrl+C, SIGTERM or SIGHUP stops after
// flushing (their exit codes); a read or write failure is reported with its standard text
// (kDataStopped), running out of memory too (kUsage when nothing was written).
int driveRun(core::RecordRun& run, core::LineReader& source, core::AppendWriter& destination);
// The same for a run made by makeRun: with settings.jobs above 1, over blocks of the source
// converted on that many processors (each a whole number of linesPerUnit lines), the same bytes.
int driveRun(const core::RunSettings& settings, core::LineReader& source,
             core::AppendWriter& destination, const core::BlockRunFactory& makeRun,
             std::uint64_t linesPerUnit = 1);
// driveRun's conversion in blocks, with the plan's own parts (its jobs from the settings).
int driveInBlocks(const core::RunSettings& settings, core::LineReader& source,
                  core::AppendWriter& destination, const core::BlockRunFactory& makeRun,
                  core::ParallelRunPlan plan);

// The common shape "METHOD [--append] SOURCE DEST" around a run made by
// makeRun(source, destination, settings); the names are checked as the window checks its
// fields before anything is opened, then beforeOpening (the method's own checks: 0 to go on,
// else the exit code).
template <class MakeRun>
int runSourceToDestination(const Subcommand& self, const Arguments& args,
                           const core::RunSettings& settings, MakeRun makeRun,
                           OpenOrder order = OpenOrder::SourceFirst,
                           const BlankNameTexts& blankTexts = kFrameTexts,
                           const std::function<int()>& beforeOpening = {},
                           std::uint64_t linesPerUnit = 1) {
    if (args.positional.size() != 2) return usageError(self, "expected SOURCE and DEST");
    if (int code = checkFiles(settings, blankTexts)) return code;
    if (beforeOpening)
        if (int code = beforeOpening()) return code;
    core::LineReader source;
    core::AppendWriter destination;
    if (int code = openFiles(settings, order, source, destination)) return code;
    prepareDestination(destination, settings.encoding);
    return driveRun(
        settings, source, destination,
        [&](core::LineReader& from, core::AppendWriter& to) -> std::unique_ptr<core::RecordRun> {
            return makeRun(from, to, settings);
        },
        linesPerUnit);
}

}  // namespace quillex::cli

#define QUILLEX_SUBCOMMAND(variable)                                                 \
    namespace {                                                                      \
    const bool registered_##variable = ::quillex::cli::registerSubcommand(variable); \
    }
