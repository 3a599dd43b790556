// SPDX-License-Identifier: GPL-3.0-or-later
// How the command line opens what it appends to: two runs on one file take turns (the second
// waits, and says so, while the first holds the file), links and pipes planted at the work files
// are refused, a dangling link at a destination is refused, and a signal while an opening waits
// for a pipe's other end ends the run with that signal's status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/CliRunner.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

using namespace std::chrono_literals;

// quillex-cli in the background, its standard error a pipe the test reads.
struct BackgroundCli {
    pid_t pid = -1;
    int err = -1;

    explicit BackgroundCli(const std::vector<std::string>& args) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
        pid = spawnCli(args, actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        err = ends[0];
    }
    ~BackgroundCli() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(err);
    }
    // Standard error up to and with the first line holding text, or all of it when the child
    // ends without writing it.
    std::string readUntil(const std::string& text) {
        std::string got;
        char c;
        while (got.find(text) == std::string::npos || got.back() != '\n') {
            if (::read(err, &c, 1) != 1) break;
            got.push_back(c);
        }
        return got;
    }
    int wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Polls (the only way to see it) until the child waits in the kernel for a pipe's other
    // end; false when it does not within a generous limit.
    bool waitsForAPipe() const {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (readFile("/proc/" + std::to_string(pid) + "/wchan") == "wait_for_partner")
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
};

struct Appender {
    std::string name;
    std::vector<std::string> args;  // the destination last but for the source
    std::string appended;           // what the run adds
};

TEST(AppendTargetCli, ASecondRunWaitsForTheFirstAndBothKeepTheirBytes) {
    TempDir dir;
    const std::string work = dir.write("work.txt", "old\r\n");
    const std::string source = dir.write("b.txt", "B\tb\r\n");
    const std::vector<Appender> appenders = {
        {"combine-files", {"combine-files", "--append", "-w", work, source}, "B\tb\r\n\r\n"},
        {"tab2csv", {"tab2csv", "--append", source, work}, "\"B\",\"b\"\r\n"},
    };
    std::string expected = "old\r\n";
    for (const Appender& appender : appenders) {
        SCOPED_TRACE(appender.name);
        // The test is the first run: it holds the lock while the second starts (not passing
        // it on: a lock belongs to the open file, which a child would share).
        const int first = ::open(work.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(first, 0);
        ASSERT_EQ(::flock(first, LOCK_EX), 0);
        BackgroundCli second(appender.args);
        const std::string said = second.readUntil("waiting for another run appending to it");
        EXPECT_EQ(said, "quillex-cli: " + work + ": waiting for another run appending to it\n");
        ASSERT_EQ(::write(first, "first\r\n", 7), 7);
        ::close(first);  // the lock goes with it
        EXPECT_EQ(second.wait(), 0);
        expected += "first\r\n" + appender.appended;
        EXPECT_EQ(readFile(work), expected);
    }
    // A file that was empty when the second run looked, and that the first run wrote while it
    // waited, needs --append as any other.
    const std::string fresh = dir.write("fresh.txt", "");
    const int first = ::open(fresh.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_EQ(::flock(first, LOCK_EX), 0);
    BackgroundCli second({"tab2csv", source, fresh});
    second.readUntil("waiting for another run appending to it");
    ASSERT_EQ(::write(first, "first\r\n", 7), 7);
    ::close(first);
    EXPECT_EQ(second.wait(), 2);
    EXPECT_EQ(second.readUntil("\n"),
              "quillex-cli: " + fresh +
                  ": Destination file is not empty; give --append (-a) to append to it.\n");
    EXPECT_EQ(readFile(fresh), "first\r\n");
}

TEST(AppendTargetCli, LinksWhereTheRunWouldWriteThroughThemAreRefused) {
    TempDir dir;
    const std::string source = dir.write("in.txt", "a\tb\r\n");
    const std::string target = dir.write("target.txt", "kept");
    const std::string missing = dir.file("missing.txt");
    struct Case {
        std::string name, linkTo;
        std::vector<std::string> args;
        std::string message;
    };
    const std::string link = dir.file("link.txt");
    const std::vector<Case> cases = {
        {"a dangling link at DEST",
         missing,
         {"tab2csv", source, link},
         link + ": Invalid Destination File. (not writing through dangling symlink)"},
        {"a dangling link at DEST, appending",
         missing,
         {"tab2csv", "--append", source, link},
         link + ": Invalid Destination File. (not writing through dangling symlink)"},
        {"-w naming a link",
         target,
         {"combine-files", "--append", "-w", link, source},
         link + ": Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(link);
        ASSERT_EQ(::symlink(c.linkTo.c_str(), link.c_str()), 0);
        const CliResult result = runCli(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "quillex-cli: " + c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(readFile(target), "kept");
    }
    // A link that leads to a file is the user's choice at DEST.
    std::filesystem::remove(link);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(runCli({"tab2csv", "--append", source, link}).exitCode, 0);
    EXPECT_EQ(readFile(target), "kept\"a\",\"b\"\r\n");
}

TEST(AppendTargetCli, APipePlantedAtAWorkFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const ScopedEnvironment home({{"QUILLEX_HOME", dir.path().string()}});
    const std::string source = dir.write("in.csv", "a,b\r\n");
    const std::string spec = dir.write("none.asc", "");
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"WORKFILE.TXT", {"combine-files", source}},
        {"TEMP.TXT", {"reformat", "--spec", spec, source}},
    };
    for (const auto& [name, args] : runs) {
        SCOPED_TRACE(name);
        const std::string fifo = dir.file(name);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // A reader is there, so that a run that took the pipe would write into it, not hang.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const CliResult result = runCli(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, "quillex-cli: " + fifo + ": Not a regular file\n");
        char byte;
        EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing came through
        ::close(reader);
    }
}

TEST(AppendTargetCli, ASignalWhileAnOpeningWaitsForAPipeEndsWithTheSignalsStatus) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = dir.write("in.txt", "a\tb\r\n");
    const std::string out = dir.file("out.csv");
    struct Case {
        std::string name;
        std::vector<std::string> args;
        int signal, status;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"DEST a pipe", {"tab2csv", file, fifo}, SIGTERM, 143, "terminated"},
        {"SOURCE a pipe", {"tab2csv", fifo, out}, SIGHUP, 129, "hangup"},
        {"-w a pipe", {"combine-files", "-w", fifo, file}, SIGINT, 130, "interrupted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundCli run(c.args);
        ASSERT_TRUE(run.waitsForAPipe());
        ::kill(run.pid, c.signal);
        EXPECT_EQ(run.wait(), c.status);
        EXPECT_EQ(run.readUntil("\n"), "quillex-cli: " + c.said + ": 0 records written\n");
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace quillex::testing
