// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

// Runs restructure on fixture files and on a faulty layout, checking the bytes written, the exit
// codes and which error is reported first.
const std::string kFixtures = QUILLEX_FIXTURES "/fixed/restructure/";

TEST(RestructureCli, GivesTheWindowsBytes) {
    TempDir dir;
    const std::string dest = dir.file("out.txt");
    EXPECT_EQ(
        runCli({"restructure", "--spec", kFixtures + "layout.txt", kFixtures + "source.txt", dest})
            .exitCode,
        0);
    EXPECT_EQ(readFile(dest), readFile(kFixtures + "expected.txt"));
}

TEST(RestructureCli, ANonEmptyDestinationIsRefusedBeforeTheLayoutIsRead) {
    TempDir dir;
    const std::string dest = dir.write("out.txt", "old\r\n");
    // The layout is faulty on purpose: with both errors present, the message shows which check
    // comes first.
    const std::string badLayout = dir.write("layout.txt", "10,R|1\r\n");
    const CliResult refused =
        runCli({"restructure", "--spec", badLayout, kFixtures + "source.txt", dest});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("Destination file is not empty;"), std::string::npos);

    const CliResult bad =
        runCli({"restructure", "--append", "--spec", badLayout, kFixtures + "source.txt", dest});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("Incorrect specifications in line 1"), std::string::npos) << bad.err;
    EXPECT_EQ(readFile(dest), "old\r\n");
}

}  // namespace
}  // namespace quillex::testing
