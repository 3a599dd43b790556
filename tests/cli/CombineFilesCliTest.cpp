// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

TEST(CombineFilesCli, AppendsEachFileInTurnAsTheWindowDoes) {
    TempDir dir;
    const std::string work = dir.file("work.txt");
    const std::string a = dir.write("a.txt", "A1\r\nA2\r\n"), b = dir.write("b.txt", "B1\r\n");
    const CliResult result = runCli({"combine-files", "--workfile", work, a, b});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(work), "A1\r\nA2\r\n\r\nB1\r\n\r\n");
    // A work file that is not empty needs --append, the window's question answered; without
    // it nothing is appended. "-" is standard input.
    const std::string e = dir.write("e.txt", "");
    const CliResult refused = runCli({"combine-files", "--workfile", work, "-", e}, "in");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Destination file is not empty;"), std::string::npos);
    EXPECT_EQ(readFile(work), "A1\r\nA2\r\n\r\nB1\r\n\r\n");
    EXPECT_EQ(runCli({"combine-files", "--append", "--workfile", work, "-", e}, "in").exitCode, 0);
    EXPECT_EQ(readFile(work), "A1\r\nA2\r\n\r\nB1\r\n\r\nin\r\n\r\n");
    EXPECT_EQ(runCli({"combine-files", "--workfile", "-", a, b}).out, "A1\r\nA2\r\n\r\nB1\r\n\r\n");
}

TEST(CombineFilesCli, TheDefaultWorkFileIsInTheProgramFolder) {
    TempDir dir;
    // QUILLEX_HOME names the program folder; the runner passes the environment on.
    const CliResult result = [&] {
        ScopedEnvironment home({{"QUILLEX_HOME", dir.path().string()}});
        return runCli({"combine-files", dir.write("a.txt", "x")});
    }();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(dir.file("WORKFILE.TXT")), "x\r\n");
}

TEST(CombineFilesCli, StopsAtTheFirstFileThatFails) {
    TempDir dir;
    const std::string work = dir.file("work.txt");
    const std::string a = dir.write("a.txt", "A\r\n");
    const CliResult first = runCli({"combine-files", "--workfile", work, dir.file("none.txt"), a});
    EXPECT_EQ(first.exitCode, 2);  // nothing was written
    EXPECT_NE(first.err.find("none.txt: No such file or directory"), std::string::npos);
    EXPECT_EQ(readFile(work), "");

    const CliResult later =
        runCli({"combine-files", "--workfile", work, a, dir.file("none.txt"), a});
    EXPECT_EQ(later.exitCode, 1);
    EXPECT_EQ(readFile(work), "A\r\n\r\n");

    EXPECT_EQ(runCli({"combine-files", "--workfile", work}).exitCode, 2);
    // A write that fails is a data fault after the run started, as in every other method.
    EXPECT_EQ(runCli({"combine-files", "--workfile", "/dev/full", a}).exitCode, 1);
    EXPECT_EQ(runCli({"combine-files", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quillex::testing
