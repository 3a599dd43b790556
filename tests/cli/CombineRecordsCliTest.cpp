// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// The same sources and group sizes as the window tests, with the bytes the window writes.
TEST(CombineRecordsCli, WritesWhatTheWindowWrites) {
    TempDir dir;
    // Each row gives the count as raw argument text, the source bytes and the exact bytes
    // expected. A blank line is a record of its own: with a count of 2, a, blank, b, c gives "a,"
    // and then "b,c". A last group that falls short is written without padding, so seven records
    // in threes end with "7".
    const struct {
        std::string count, source, output;
    } cases[] = {
        {"3", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n", "1,2,3\r\n4,5,6\r\n7\r\n"},
        {"3", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", "a,b,c\r\nd,e,f\r\n"},
        {"2", "a\r\n\r\nb\r\nc\r\n", "a,\r\nb,c\r\n"},
        {"1", "a\rb\nc", "a\r\nb\r\nc\r\n"},
        {"25", "", ""},
        {"100", "x\r\ny\r\n", "x,y\r\n"},  // beyond the window's list is fine here
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case needs a new destination, because a file that already holds text is refused
        // without --append.
        const std::string dest = dir.file("out" + std::to_string(++n) + ".txt");
        const CliResult result =
            runCli({"combine-records", "--count", c.count, dir.write("in.txt", c.source), dest});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(readFile(dest), c.output) << c.source;
    }
    EXPECT_EQ(runCli({"combine-records", "--count", "2", "-", "-"}, "a\nb\nc\n").out,
              "a,b\r\nc\r\n");
}

TEST(CombineRecordsCli, RefusesACountThatIsNotAWholeNumberOfAtLeastOne) {
    TempDir dir;
    const std::string source = dir.write("in.txt", "a\n");
    // " 3" and "3x" show that the whole argument must be the number, and the twenty nines exceed
    // what 64 bits can hold.
    for (const std::string count :
         {"0", "-1", "", "x", "2.5", " 3", "3x", "99999999999999999999"}) {
        const std::string dest = dir.file("out.txt");
        const CliResult result = runCli({"combine-records", "--count", count, source, dest});
        EXPECT_EQ(result.exitCode, 2) << count;
        EXPECT_NE(result.err.find("must be a whole number of at least 1"), std::string::npos)
            << result.err;
        // The count is checked before the destination is opened, so no file is left behind and the
        // next pass can use the same name.
        EXPECT_FALSE(std::filesystem::exists(dest));
    }
    EXPECT_EQ(runCli({"combine-records", source, dir.file("out.txt")}).exitCode, 2);
}

TEST(CombineRecordsCli, AppendingAndFailures) {
    TempDir dir;
    const std::string source = dir.write("in.txt", "a\nb\n");
    const std::string dest = dir.write("out.txt", "old\r\n");
    // This refusal must leave the file alone, since the bytes compared after the --append run hold
    // "old" and one new row only.
    EXPECT_EQ(runCli({"combine-records", "--count", "2", source, dest}).exitCode, 2);
    EXPECT_EQ(runCli({"combine-records", "--count", "2", "--append", source, dest}).exitCode, 0);
    EXPECT_EQ(readFile(dest), "old\r\na,b\r\n");

    // The destination is opened first, as in the window: it is created before the source fails.
    const std::string created = dir.file("x.txt");
    const CliResult missing =
        runCli({"combine-records", "--count", "2", dir.file("none.txt"), created});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Invalid Source File"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(created));
    EXPECT_EQ(readFile(created), "");
    const CliResult full =
        runCli({"combine-records", "--count", "2", "--append", source, "/dev/full"});
    // /dev/full opens normally but fails on writing, hence 1 here and not the 2 of a run that
    // could not start.
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos);
}

}  // namespace
}  // namespace quillex::testing
