// SPDX-License-Identifier: GPL-3.0-or-later
// Signals and faults in the middle of a command-line run: Ctrl+C (130), SIGTERM (143) and SIGHUP
// (129) stop after the current record, flush and exit; a kill or a full disk leaves a regular-file
// destination as its old bytes followed by whole records of the conversion; a stalled output pipe
// or input that keeps coming does not keep an interrupted run alive.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/CliRunner.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessState.h"
#include "support/RunningCli.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

using namespace std::chrono_literals;

// n tab-separated records and their comma-delimited conversion.
struct Records {
    std::string tabs, converted;
    explicit Records(int n, int from = 0) {
        for (int i = from; i < from + n; ++i) {
            const std::string k = std::to_string(1000000 + i);
            tabs += k + "\t" + k + "\r\n";
            converted += "\"" + k + "\",\"" + k + "\"\r\n";
        }
    }
};
constexpr std::size_t kRecordSize = 21;  // "\"1000000\",\"1000000\"\r\n"

// The destination is its old bytes followed by a prefix of the conversion, in whole records.
void expectOldBytesThenWholeRecords(const std::string& got, const std::string& old,
                                    const std::string& conversion) {
    ASSERT_GE(got.size(), old.size());
    EXPECT_EQ(got.substr(0, old.size()), old);
    const std::string added = got.substr(old.size());
    EXPECT_EQ(added.size() % kRecordSize, 0u) << added.size();
    EXPECT_EQ(added, conversion.substr(0, added.size()));
}

TEST(InterruptCli, CtrlCWhileWaitingForInputFlushesWholeLinesAndExits130) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    FedCli cli({"tab2csv", "-", dest});
    ASSERT_TRUE(cli.send("a\tb\r\nc\r\nunfinished"));  // the last line never ends
    ASSERT_TRUE(cli.waitsForInput());
    kill(cli.pid, SIGINT);
    EXPECT_EQ(cli.waitFor(5s), 130);
    EXPECT_EQ(readFile(dest), "\"a\",\"b\"\r\n\"c\"\r\n");
}

TEST(InterruptCli, SigtermAndSighupStopAfterFlushingWithTheirOwnStatus) {
    const struct {
        int signal;
        int status;
        const char* message;
    } cases[] = {{SIGTERM, 143, "quillex-cli: terminated: 20000 records written\n"},
                 {SIGHUP, 129, "quillex-cli: hangup: 20000 records written\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        TempDir dir;
        const std::string old = "old\r\n";
        const std::string dest = dir.write("out.txt", old);
        const std::string err = dir.file("err.txt");
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const Records records(20000);
        FedCli cli({"tab2csv", "--append", "-", dest}, {.err = errFd});
        close(errFd);
        ASSERT_TRUE(cli.send(records.tabs +
                             "1000\t"));  // more than a buffer, then a record left unfinished
        ASSERT_TRUE(cli.waitsForInput());
        kill(cli.pid, c.signal);
        EXPECT_EQ(cli.waitFor(5s), c.status);
        EXPECT_EQ(readFile(dest), old + records.converted);
        EXPECT_EQ(readFile(err), c.message);
    }
}

// kill -9 cannot be caught: what the writer had written must already be whole records.
TEST(InterruptCli, AKillWhileWaitingForInputLeavesOnlyWholeRecords) {
    TempDir dir;
    const std::string old = "old\r\n";
    const std::string dest = dir.write("out.txt", old);
    const Records records(30000);
    FedCli cli({"tab2csv", "--append", "-", dest});
    ASSERT_TRUE(cli.send(records.tabs));
    ASSERT_TRUE(cli.waitsForInput());
    const std::string before = readFile(dest);
    ASSERT_GT(before.size(), old.size() + 256 * 1024 - kRecordSize);  // a write was made
    kill(cli.pid, SIGKILL);
    EXPECT_EQ(cli.waitFor(5s), 128 + SIGKILL);
    expectOldBytesThenWholeRecords(readFile(dest), old, records.converted);
}

// A disk that fills up part-way through a write: the destination is cut back to the last whole
// record, and nothing more is written after the failure.
TEST(InterruptCli, AFullDiskLeavesOldBytesThenWholeRecords) {
    TempDir dir;
    const std::string old(4096, 'o');
    const std::string dest = dir.write("out.txt", old);
    const Records records(60000);
    const std::string source = dir.write("in.txt", records.tabs);
    CliResult r;
    {
        const ScopedFileSizeLimit diskFull(old.size() + 500000);
        r = runCli({"tab2csv", "--append", source, dest});
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "quillex-cli: " + dest + ": File too large\n");
    const std::string got = readFile(dest);
    EXPECT_GT(got.size(), old.size());
    expectOldBytesThenWholeRecords(got, old, records.converted);
}

// Output a stalled pipe does not take is given up within a second of Ctrl+C.
TEST(InterruptCli, CtrlCStopsARunBlockedOnAStalledOutputPipe) {
    TempDir dir;
    const std::string source = dir.write("in.txt", Records(200000).tabs);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    FedCli cli({"tab2csv", source, "-"}, {.out = output[1]});
    close(output[1]);
    // The pipe is full and nobody reads it: the program waits in its write.
    ASSERT_TRUE(waitUntil([&] { return inSystemCall(cli.pid, SYS_write, 1); }));
    kill(cli.pid, SIGINT);
    EXPECT_EQ(cli.waitFor(3s), 130);
    close(output[0]);
}

// Ctrl+C with more input right behind it: the run stops instead of reading on until the end.
TEST(InterruptCli, CtrlCStopsARunWhoseInputKeepsComing) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    FedCli cli({"tab2csv", "-", dest});
    ASSERT_TRUE(cli.send("a\r\n"));
    ASSERT_TRUE(cli.waitsForInput());
    ASSERT_TRUE(cli.send("b\r\n"));
    kill(cli.pid, SIGINT);
    int status = cli.waitFor(2s);
    for (int i = 0; status == -2 && i < 20; ++i) {  // before the mend: reads on for ever
        ASSERT_TRUE(cli.send("more\r\n"));
        status = cli.waitFor(100ms);
    }
    EXPECT_EQ(status, 130);
}

// Started with standard error closed, the program's messages must not land in the destination
// (which would otherwise be given descriptor 2).
TEST(InterruptCli, MessagesNeverLandInTheDestinationWhenStandardErrorIsClosed) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    const std::string layout = dir.write("mask.asc", "1\t\tMASK=[0]\r\n");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int in = open(dir.write("in.csv", "abc\r\n").c_str(), O_RDONLY);
        dup2(in, 0);
        close(2);
        execl(QUILLEX_CLI, QUILLEX_CLI, "reformat", "--spec", layout.c_str(), "-", dest.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(dest), "\r\n");
}

}  // namespace
}  // namespace quillex::testing
