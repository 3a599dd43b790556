// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Runs the fixed2csv subcommand through runCli and checks its exit status, messages and output
// bytes against stored fixtures. One test takes a good layout through a new file, a refused rerun,
// an append and the standard streams; the other gives bad layouts and incomplete arguments, which
// end with 2. Each test writes only inside its own TempDir.
const std::string kFixtures = QUILLEX_FIXTURES "/fixed/fixed2csv/";

TEST(Fixed2CsvCli, GivesTheWindowsBytesAndAppendsOnlyWhenAsked) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    const std::string expected = readFile(kFixtures + "expected.txt");
    const std::vector<std::string> args{"fixed2csv", "--spec", kFixtures + "layout.txt",
                                        kFixtures + "source.txt", dest};
    EXPECT_EQ(runCli(args).exitCode, 0);
    EXPECT_EQ(readFile(dest), expected);

    // The same arguments now meet a DEST that the first run filled, so they are refused.
    EXPECT_EQ(runCli(args).exitCode, 2);
    std::vector<std::string> appending = args;
    // Inserted at index 1 so that the subcommand name stays the first argument.
    appending.insert(appending.begin() + 1, "--append");
    EXPECT_EQ(runCli(appending).exitCode, 0);
    EXPECT_EQ(readFile(dest), expected + expected);

    // The layout still comes from a file, since standard input carries the source.
    EXPECT_EQ(runCli({"fixed2csv", "--spec", kFixtures + "layout.txt", "-", "-"},
                     readFile(kFixtures + "source.txt"))
                  .out,
              expected);
}

TEST(Fixed2CsvCli, LayoutFaultsAndUsage) {
    TempDir dir;
    const std::string source = dir.write("in.txt", "abc\r\n");
    const CliResult bad =
        runCli({"fixed2csv", "--spec", dir.write("layout.txt", "1,2\r\n\r\nx,6\r\n"), source,
                dir.file("out.txt")});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("Incorrect specifications line 3"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));

    // A layout that cannot be opened has its own message, without a line number.
    const CliResult missing =
        runCli({"fixed2csv", "--spec", dir.file("none.txt"), source, dir.file("out.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Specification File is not valid."), std::string::npos);

    EXPECT_EQ(runCli({"fixed2csv", source, dir.file("out.txt")}).exitCode, 2);  // no --spec
    EXPECT_EQ(runCli({"fixed2csv", "--spec"}).exitCode, 2);
    EXPECT_EQ(runCli({"fixed2csv", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quillex::testing
