// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// The same sources and delimiters as the window tests, with the bytes the window writes.
TEST(Misc2CsvCli, WritesWhatTheWindowWrites) {
    TempDir dir;
    // "Tab" stands for the tab character, but "tab" is three ordinary letters, so it splits xtaby
    // into x and y. A longer delimiter matches only as a whole: "::" leaves 2:3 in one field, and
    // " ; " leaves b;c. An empty line becomes one empty quoted field, and a delimiter at the end
    // of a line adds an empty last field.
    const struct {
        std::string delimiter, source, output;
    } cases[] = {
        {"Tab", "a\\b\tc\r\n\r\nd\t\n", "\"a\\b\",\"c\"\r\n\"\"\r\n\"d\",\"\"\r\n"},
        {"\\", "a\\b\tc\r\n\r\nd\t\n", "\"a\",\"b\tc\"\r\n\"\"\r\n\"d\t\"\r\n"},
        {"::", "1::2:3\r\nxtaby\r\n", "\"1\",\"2:3\"\r\n\"xtaby\"\r\n"},
        {"tab", "1::2:3\r\nxtaby\r\n", "\"1::2:3\"\r\n\"x\",\"y\"\r\n"},
        // No questions: spaces are taken as given.
        {" ", "a b  c\r\n", "\"a\",\"b\",\"\",\"c\"\r\n"},
        {" ; ", "a ; b;c\r\n", "\"a\",\"b;c\"\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case needs its own destination, because a run without --append refuses a file that
        // already has content.
        const std::string dest = dir.file("out" + std::to_string(++n) + ".txt");
        const CliResult result =
            runCli({"misc2csv", "--delimiter", c.delimiter, dir.write("in.txt", c.source), dest});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readFile(dest), c.output) << c.delimiter;
    }
}

TEST(Misc2CsvCli, RefusesAnEmptyOrMissingDelimiterAndANonEmptyDestination) {
    TempDir dir;
    const std::string source = dir.write("in.txt", "a|b\n");
    const std::string dest = dir.file("out.txt");
    const CliResult empty = runCli({"misc2csv", "--delimiter", "", source, dest});
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.err, "quillex-cli: Please specify the delimiter character(s).\n");
    // The file names are checked first, as the window checks its fields first.
    EXPECT_EQ(runCli({"misc2csv", "--delimiter", "", source, " "}).err,
              "quillex-cli: Please specify the destination file.\n");
    // Here the option is left out altogether; the next call gives it without a value. Both are
    // usage errors, like the empty value.
    EXPECT_EQ(runCli({"misc2csv", source, dest}).exitCode, 2);
    EXPECT_EQ(runCli({"misc2csv", "--delimiter"}).exitCode, 2);
    // None of the refused runs may create the destination. The next run also relies on this, as it
    // has to start without an old file.
    EXPECT_FALSE(std::filesystem::exists(dest));

    EXPECT_EQ(runCli({"misc2csv", "--delimiter", "|", source, dest}).exitCode, 0);
    // The same command now fails because the run before it filled the destination; --append is
    // what lets the third run through.
    EXPECT_EQ(runCli({"misc2csv", "--delimiter", "|", source, dest}).exitCode, 2);
    EXPECT_EQ(runCli({"misc2csv", "--delimiter", "|", "--append", source, dest}).exitCode, 0);
    // One record comes from the first run and one from the append, so the refused run between them
    // wrote nothing.
    EXPECT_EQ(readFile(dest), "\"a\",\"b\"\r\n\"a\",\"b\"\r\n");

    EXPECT_EQ(runCli({"misc2csv", "--delimiter", "|", "-", "-"}, "x|y\n").out, "\"x\",\"y\"\r\n");
    // On Linux /dev/full can be opened, but writes to it fail for lack of space. The error
    // therefore comes while writing and gives exit code 1, not the 2 of a refused command line.
    const CliResult full =
        runCli({"misc2csv", "--delimiter", "|", "--append", source, "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos);
    EXPECT_EQ(runCli({"misc2csv", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quillex::testing
