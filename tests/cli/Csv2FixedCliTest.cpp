#include <gtest/gtest.h>

#include "support/CliRunner.h"
#include "support/TempDir.h"

namespace quillex::testing {
namespace {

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

TEST(Csv2FixedCli, AFaultInTheRecordsStopsWithTheRecordsBeforeIt) {
    TempDir dir;
    const std::string layout = dir.write("layout.txt", "2,L\r\n2,L\r\n");
    const CliResult tooMany =
        runCli({"csv2fixed", "--spec", layout, "-", "-"}, "a,b\r\nc,d,e\r\nf\r\n");
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_EQ(tooMany.out, "a b \r\n");
    EXPECT_EQ(tooMany.err, "quillex-cli: Incompatible field count.\n");

    const CliResult open = runCli({"csv2fixed", "--spec", layout, "-", "-"}, "a\r\n\"b,\r\nc");
    EXPECT_EQ(open.exitCode, 1);
    EXPECT_EQ(open.out, "a \r\n");
    EXPECT_NE(open.err.find("Input past end of file"), std::string::npos);

    const CliResult bad =
        runCli({"csv2fixed", "--spec", dir.write("bad.txt", "3,Q\r\n"), "-", dir.file("out.txt")},
               "a\r\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("A specification line does not have a L/R/Z flag."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

}  // namespace
}  // namespace quillex::testing
