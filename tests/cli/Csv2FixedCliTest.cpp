// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Runs the csv2fixed subcommand through runCli and compares its exit status, messages and exact
// output bytes, using both files and standard streams (written as "-"). The cases follow a run in
// order: the layout is read, then DEST is opened, then SOURCE, and only then are records
// converted. A fault before conversion ends with 2, while a fault in the records ends with 1 and
// keeps the rows already written. Each test works in its own TempDir, so they share nothing but
// the fixture path.
const std::string kFixtures = QUILLEX_FIXTURES "/fixed/csv2fixed/";

TEST(Csv2FixedCli, GivesTheWindowsBytes) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    EXPECT_EQ(
        runCli({"csv2fixed", "--spec", kFixtures + "layout.txt", kFixtures + "source.txt", dest})
            .exitCode,
        0);
    EXPECT_EQ(readFile(dest), readFile(kFixtures + "expected.txt"));
}

// As in the window, DEST is opened before SOURCE: a missing source leaves it created and empty.
TEST(Csv2FixedCli, OpensTheDestinationBeforeTheSource) {
    TempDir dir;
    const std::string layout = dir.write("layout.txt", "2,L\r\n");
    const std::string dest = dir.file("out.txt");
    const CliResult missing = runCli({"csv2fixed", "--spec", layout, dir.file("none.txt"), dest});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Invalid Source File"), std::string::npos) << missing.err;
    // Existence is checked apart from the content, because an empty read alone would not tell a
    // created file from an absent one.
    ASSERT_TRUE(std::filesystem::exists(dest));
    EXPECT_EQ(readFile(dest), "");

    const CliResult both =
        runCli({"csv2fixed", "--spec", layout, dir.file("none.txt"), dir.file("no/such/out.txt")});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("Invalid Destination File"), std::string::npos) << both.err;
    EXPECT_EQ(both.err.find("Invalid Source File"), std::string::npos) << both.err;
}

TEST(Csv2FixedCli, AFaultInTheRecordsStopsWithTheRecordsBeforeIt) {
    TempDir dir;
    // Two left-aligned columns of width 2, so "a,b" becomes "a " and "b ", written as "a b " plus
    // the line end.
    const std::string layout = dir.write("layout.txt", "2,L\r\n2,L\r\n");
    const CliResult tooMany =
        runCli({"csv2fixed", "--spec", layout, "-", "-"}, "a,b\r\nc,d,e\r\nf\r\n");
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_EQ(tooMany.out, "a b \r\n");
    EXPECT_EQ(tooMany.err, "quillex-cli: standard input: line 2: Incompatible field count.\n");

    // The first record has one field for two columns and is still accepted; its row is just "a ",
    // with no padding for the absent column.
    const CliResult open = runCli({"csv2fixed", "--spec", layout, "-", "-"}, "a\r\n\"b,\r\nc");
    EXPECT_EQ(open.exitCode, 1);
    EXPECT_EQ(open.out, "a \r\n");
    // The record that starts on line 2 runs to the end of the source.
    EXPECT_EQ(open.err, "quillex-cli: standard input: line 2: Input past end of file\n");
    EXPECT_NE(open.err.find("Input past end of file"), std::string::npos);

    // The layout is checked before DEST is opened, so a bad flag leaves no file behind, unlike the
    // missing source above.
    const CliResult bad =
        runCli({"csv2fixed", "--spec", dir.write("bad.txt", "3,Q\r\n"), "-", dir.file("out.txt")},
               "a\r\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("A specification line does not have a L/R/Z flag."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

}  // namespace
}  // namespace quillex::testing
