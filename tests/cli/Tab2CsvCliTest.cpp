// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Runs tab2csv through the command line and checks exit codes, output bytes and message fragments.
// Each test has its own temporary folder, but the runs inside a test share its files, so their
// order matters.
TEST(Tab2CsvCli, ConvertsAppendsAndRefusesANonEmptyDestination) {
    TempDir dir;
    // The second line starts and ends with a TAB: the first gives an empty field, the last adds
    // none, so it becomes "","c". Its bare LF is written as CR LF.
    const std::string source = dir.write("in.txt", "a\tb\r\n\tc\t\n");
    const std::string dest = dir.file("out.txt");
    EXPECT_EQ(runCli({"tab2csv", source, dest}).exitCode, 0);
    EXPECT_EQ(readFile(dest), "\"a\",\"b\"\r\n\"\",\"c\"\r\n");

    const CliResult refused = runCli({"tab2csv", source, dest});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Destination file is not empty;"), std::string::npos);

    EXPECT_EQ(runCli({"tab2csv", "--append", source, dest}).exitCode, 0);
    // Exactly two copies also prove that the refused run wrote nothing.
    EXPECT_EQ(readFile(dest), "\"a\",\"b\"\r\n\"\",\"c\"\r\n\"a\",\"b\"\r\n\"\",\"c\"\r\n");
}

TEST(Tab2CsvCli, StandardStreamsAndFailures) {
    TempDir dir;
    EXPECT_EQ(runCli({"tab2csv", "-", "-"}, "x\ty\n").out, "\"x\",\"y\"\r\n");

    const CliResult missing = runCli({"tab2csv", dir.file("none.txt"), dir.file("out.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Invalid Source File."), std::string::npos);

    // A folder is not a destination to append to: the system's text, not a question of --append.
    const CliResult folder = runCli({"tab2csv", dir.write("in.txt", "a\n"), dir.folder("out")});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(folder.err.find("Invalid Destination File. (Is a directory)"), std::string::npos)
        << folder.err;

    // Reads the in.txt written for the folder case above. The failure comes from writing, not
    // opening, hence exit code 1 instead of 2.
    const CliResult full = runCli({"tab2csv", "--append", dir.file("in.txt"), "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos);

    EXPECT_EQ(runCli({"tab2csv", "only-one"}).exitCode, 2);
    EXPECT_EQ(runCli({"tab2csv", "--bogus", "a", "b"}).exitCode, 2);
    EXPECT_EQ(runCli({"no-such-method"}).exitCode, 2);
    EXPECT_EQ(runCli({"tab2csv", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quillex::testing
