// SPDX-License-Identifier: GPL-3.0-or-later
// The progress line on a terminal: records and records per second on one line redrawn in place
// and cleared at the end; nothing for a quick run, nothing when standard output is the same
// terminal. Standard error is the slave side of a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <vector>

#include "cli/Progress.h"
#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

struct TerminalRun {
    int exitCode = -1;
    std::string terminal;  // what the program wrote to the terminal
};

// How long the test keeps the program's input open and fed.
enum class Feeding {
    None,               // closed at once: a quick run
    UntilTheLineShows,  // until the progress line is on the terminal
    PastTheFirstLine,   // well past the time the first progress line would show
};

// Where the run's standard output and DEST are; standard error is always the terminal.
enum class Where {
    DestAFile,                  // standard output elsewhere
    DestAFileOutputOnTerminal,  // the ordinary case: typed at a terminal, DEST a file
    DestIsTheTerminal,          // DEST "-" on the terminal
};

// Runs tab2csv from a pipe fed as `feeding` says, with options before its files.
TerminalRun runOnTerminal(Feeding feeding, Where where, const std::string& dest,
                          std::vector<std::string> options = {}) {
    const bool outputToTerminal = where != Where::DestAFile;
    int master = -1, slave = -1;
    TerminalRun result;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
    int in[2];
    if (pipe(in) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (outputToTerminal)
        posix_spawn_file_actions_adddup2(&actions, slave, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<std::string> args{"tab2csv"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-");
    args.push_back(where == Where::DestIsTheTerminal ? "-" : dest);
    const pid_t pid = spawnCli(std::move(args), actions);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(slave);

    const auto drain = [&](int waitMs) {
        pollfd p{master, POLLIN, 0};
        char buffer[4096];
        while (poll(&p, 1, waitMs) > 0) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            result.terminal.append(buffer, std::size_t(n));
        }
    };
    const std::string lines = "a\tb\nc\td\n";
    // The first line is due half a second into the run; the program has run at least as long
    // as its output has been coming.
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> firstOutput;
    const auto limit = Clock::now() + std::chrono::seconds(60);  // keeps a broken build finite
    const auto fedEnough = [&] {
        if (Clock::now() >= limit) return true;
        if (!result.terminal.empty() && !firstOutput) firstOutput = Clock::now();
        switch (feeding) {
            case Feeding::None:
                return true;
            case Feeding::UntilTheLineShows:
                return result.terminal.find("\rquillex-cli: ") != std::string::npos;
            case Feeding::PastTheFirstLine:
                return firstOutput && Clock::now() - *firstOutput > std::chrono::seconds(1);
        }
        return true;
    };
    while (!fedEnough()) {
        for (int i = 0; i < 200; ++i)
            if (write(in[1], lines.data(), lines.size()) < 0) break;
        drain(20);
    }
    close(in[1]);
    // The terminal is read while the program ends: a full terminal would hold its writes.
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) drain(20);
    drain(100);
    close(master);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// "\rquillex-cli: 1,234 records in 0.05 s" ending the line on the terminal (CR LF there).
bool isSummaryLine(std::string_view text) {
    const std::string_view head = "\rquillex-cli: ", tail = " s\033[K\r\n";
    if (text.substr(0, head.size()) != head || text.size() < head.size() + tail.size() ||
        text.substr(text.size() - tail.size()) != tail)
        return false;
    text = text.substr(head.size(), text.size() - head.size() - tail.size());
    const std::size_t in = text.find(" records in ");
    if (in == std::string_view::npos || in == 0) return false;
    const std::string_view count = text.substr(0, in), seconds = text.substr(in + 12);
    const auto all = [](std::string_view s, std::string_view chars) {
        return !s.empty() && s.find_first_not_of(chars) == std::string_view::npos;
    };
    const std::size_t dot = seconds.find('.');
    return all(count, "0123456789,") && dot != std::string_view::npos &&
           all(seconds.substr(0, dot), "0123456789") && seconds.size() == dot + 3 &&
           all(seconds.substr(dot + 1), "0123456789");
}

// The line's text: percent and time left only when the source's size is known.
TEST(ProgressCli, TheLineGivesPercentAndTimeLeftWhenTheSizeIsKnown) {
    using std::chrono::duration;
    EXPECT_EQ(cli::Progress::text(1000, 50, 200, duration<double>(10)),
              "quillex-cli: 25%, 0:30 left, 1000 records, 100 records/s");
    EXPECT_EQ(cli::Progress::text(7200, 1, 2, duration<double>(3600)),
              "quillex-cli: 50%, 1:00:00 left, 7200 records, 2 records/s");
    EXPECT_EQ(cli::Progress::text(30, 0, 0, duration<double>(2)),
              "quillex-cli: 30 records, 15 records/s");
    // A source read to its end shows no time left.
    EXPECT_EQ(cli::Progress::text(5, 9, 9, duration<double>(1)),
              "quillex-cli: 100%, 5 records, 5 records/s");
}

// The line on the terminal while the run goes, redrawn in place, then one summary line: also
// in the ordinary case of a run typed at a terminal with DEST a file.
TEST(ProgressCli, ALongRunShowsRecordsAndRateOnOneLineThenItsSummary) {
    TempDir dir;
    for (const Where where : {Where::DestAFile, Where::DestAFileOutputOnTerminal}) {
        const TerminalRun run = runOnTerminal(Feeding::UntilTheLineShows, where,
                                              dir.file(where == Where::DestAFile ? "o1" : "o2"));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.terminal.find("\rquillex-cli: "), std::string::npos) << run.terminal;
        EXPECT_NE(run.terminal.find(" records/s"), std::string::npos) << run.terminal;
        EXPECT_EQ(run.terminal.find('%'), std::string::npos) << "a pipe has no known size";
        EXPECT_EQ(run.terminal.find('\n'), run.terminal.size() - 1) << "redrawn in place";
        const std::size_t last = run.terminal.rfind('\r', run.terminal.size() - 3);
        ASSERT_NE(last, std::string::npos);
        EXPECT_TRUE(isSummaryLine(run.terminal.substr(last))) << run.terminal;
    }
}

TEST(ProgressCli, AQuickRunLeavesItsSummaryAndATerminalDestNothing) {
    TempDir dir;
    const std::string quick =
        runOnTerminal(Feeding::None, Where::DestAFile, dir.file("q")).terminal;
    EXPECT_TRUE(isSummaryLine(quick)) << quick;
    EXPECT_EQ(quick.rfind("\rquillex-cli: 0 records in ", 0), 0u) << quick;
    const TerminalRun shared =
        runOnTerminal(Feeding::PastTheFirstLine, Where::DestIsTheTerminal, "");
    EXPECT_EQ(shared.exitCode, 0);
    EXPECT_EQ(shared.terminal.find("records"), std::string::npos);
}

// --progress shows the line even where DEST is the terminal, --no-progress never.
TEST(ProgressCli, ProgressAndNoProgressForceIt) {
    using Mode = cli::Progress::Mode;
    EXPECT_TRUE(cli::Progress::shows(Mode::Auto, true, false));
    EXPECT_FALSE(cli::Progress::shows(Mode::Auto, true, true));
    EXPECT_TRUE(cli::Progress::shows(Mode::Always, true, true));
    EXPECT_FALSE(cli::Progress::shows(Mode::Always, false, false));  // no terminal to show it on
    EXPECT_FALSE(cli::Progress::shows(Mode::Never, true, false));
    TempDir dir;
    const TerminalRun off =
        runOnTerminal(Feeding::None, Where::DestAFile, dir.file("o"), {"--no-progress"});
    EXPECT_EQ(off.exitCode, 0);
    EXPECT_EQ(off.terminal, "");  // not even the summary
}

TEST(ProgressCli, TheSummarysText) {
    using std::chrono::duration;
    EXPECT_EQ(cli::Progress::summary(3000000, duration<double>(0.05)),
              "quillex-cli: 3,000,000 records in 0.05 s");
    EXPECT_EQ(cli::Progress::summary(1, duration<double>(2)), "quillex-cli: 1 record in 2.00 s");
}

}  // namespace
}  // namespace quillex::testing
